// A plain fuzzing driver for machines without libFuzzer: runs LLVMFuzzerTestOneInput on every corpus file,
// then on random mutations of the corpus until a time or run budget is spent. Mutants that parse as valid
// streams join the pool, which steers the mutations deeper into the format.
//
//   nrbf_fuzz [-max_total_time=SECONDS] [-runs=N] [-seed=N] [-artifact_prefix=PATH] CORPUS_DIR_OR_FILE...
//
// -runs=0 replays the corpus only. On a crash (a sanitizer report ends in abort) the input is written to
// <artifact_prefix>crash.bin.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/io/nrbf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxPool = 2000;

// The input being run, for the abort handler.
const uint8_t* currentData = nullptr;
size_t currentSize = 0;
char crashPath[4096] = "crash.bin";

void onAbort(int) {
    const int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        (void)!::write(fd, currentData, currentSize);
        ::close(fd);
    }
    const char note[] = "nrbf_fuzz: the failing input is in the crash file\n";
    (void)!::write(2, note, sizeof note - 1);
    ::signal(SIGABRT, SIG_DFL);
    ::raise(SIGABRT);
}

int run(const std::vector<uint8_t>& input) {
    currentData = input.data();
    currentSize = input.size();
    return LLVMFuzzerTestOneInput(input.data(), input.size());
}

void addFile(const std::filesystem::path& p, std::vector<std::vector<uint8_t>>& corpus) {
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() <= kMaxInput) corpus.push_back(std::move(bytes));
}

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    // A number in [0, n), 0 for n = 0. Plain modulo of the engine's output, whose sequence the standard
    // fixes: the library's distributions are its own, so a seed would not replay across libraries.
    size_t below(size_t n) { return n ? size_t(rng_() % n) : 0; }

    // Every draw is a statement of its own, in a fixed order: the arguments of one call are evaluated in
    // an order of the compiler's choosing, so a seed would not replay across compilers.
    void mutate(std::vector<uint8_t>& v, const std::vector<std::vector<uint8_t>>& pool) {
        static constexpr int32_t kInteresting[] = {0, 1, -1, 2, 3, 4, 127, 128, 255, 256, 0x7FFFFFFF,
                                                   int32_t(0x80000000), 0x7FFFFFF0, -2, 65535};
        const size_t count = 1 + below(4);
        for (size_t i = 0; i < count; ++i) {
            switch (below(9)) {
                case 0:
                    if (!v.empty()) {
                        const size_t at = below(v.size());
                        v[at] ^= uint8_t(1u << below(8));
                    }
                    break;
                case 1:
                    if (!v.empty()) {
                        const size_t at = below(v.size());
                        v[at] = uint8_t(below(256));
                    }
                    break;
                case 2:
                    if (v.size() < kMaxInput) {
                        const size_t at = below(v.size() + 1);
                        v.insert(v.begin() + std::ptrdiff_t(at), uint8_t(below(256)));
                    }
                    break;
                case 3:
                    if (!v.empty()) {
                        const size_t at = below(v.size());
                        const size_t n = 1 + below(std::min<size_t>(16, v.size() - at));
                        v.erase(v.begin() + std::ptrdiff_t(at), v.begin() + std::ptrdiff_t(at + n));
                    }
                    break;
                case 4: v.resize(below(v.size() + 1)); break;
                case 5:
                    if (v.size() >= 4) {
                        const int32_t x = kInteresting[below(std::size(kInteresting))];
                        const size_t at = below(v.size() - 3);
                        std::memcpy(v.data() + at, &x, 4);
                    }
                    break;
                case 6:
                    // A record type byte.
                    if (!v.empty()) {
                        const size_t at = below(v.size());
                        v[at] = uint8_t(below(23));
                    }
                    break;
                case 7: {
                    // Splice in a piece of another input.
                    const std::vector<uint8_t>& other = pool[below(pool.size())];
                    if (other.empty() || v.size() >= kMaxInput) break;
                    const size_t from = below(other.size());
                    const size_t n = 1 + below(std::min<size_t>(64, other.size() - from));
                    const size_t at = below(v.size() + 1);
                    v.insert(v.begin() + std::ptrdiff_t(at), other.begin() + std::ptrdiff_t(from),
                             other.begin() + std::ptrdiff_t(from + n));
                    break;
                }
                case 8:
                    // Duplicate a piece of this input (repeated records and members).
                    if (!v.empty() && v.size() < kMaxInput) {
                        const size_t from = below(v.size());
                        const size_t n = 1 + below(std::min<size_t>(64, v.size() - from));
                        const std::vector<uint8_t> piece(v.begin() + std::ptrdiff_t(from),
                                                         v.begin() + std::ptrdiff_t(from + n));
                        const size_t at = below(v.size() + 1);
                        v.insert(v.begin() + std::ptrdiff_t(at), piece.begin(), piece.end());
                    }
                    break;
            }
        }
        if (v.size() > kMaxInput) v.resize(kMaxInput);
    }

private:
    std::mt19937_64 rng_;
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    long long runs = -1;
    uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string prefix;
    std::vector<std::vector<uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-max_total_time=", 0) == 0) {
            seconds = std::stod(a.substr(16));
        } else if (a.rfind("-runs=", 0) == 0) {
            runs = std::stoll(a.substr(6));
        } else if (a.rfind("-seed=", 0) == 0) {
            seed = std::stoull(a.substr(6));
        } else if (a.rfind("-artifact_prefix=", 0) == 0) {
            prefix = a.substr(17);
        } else if (std::filesystem::is_directory(a)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) addFile(f, corpus);
        } else if (std::filesystem::is_regular_file(a)) {
            addFile(a, corpus);
        } else {
            std::fprintf(stderr, "nrbf_fuzz: no such corpus '%s'\n", a.c_str());
            return 2;
        }
    }
    std::snprintf(crashPath, sizeof crashPath, "%scrash.bin", prefix.c_str());
    ::signal(SIGABRT, onAbort);
    if (corpus.empty()) corpus.emplace_back();

    for (const auto& input : corpus) run(input);
    std::printf("nrbf_fuzz: replayed %zu corpus inputs\n", corpus.size());
    if (runs == 0) return 0;

    std::printf("nrbf_fuzz: mutating for %.0f s with -seed=%llu\n", seconds, (unsigned long long)seed);
    Mutator m(seed);
    std::vector<std::vector<uint8_t>> pool = corpus;
    const auto start = std::chrono::steady_clock::now();
    long long done = 0;
    size_t kept = 0;
    for (; runs < 0 || done < runs; ++done) {
        if ((done & 255) == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            break;
        std::vector<uint8_t> input = pool[m.below(pool.size())];
        m.mutate(input, pool);
        run(input);
        // A valid mutant joins the pool without the bytes after its message end, where mutations change nothing.
        if (engine::nrbf::Result<engine::nrbf::Stream> s = engine::nrbf::parse(input)) {
            input.resize(s.value().size);
            ++kept;
            if (pool.size() < kMaxPool) {
                pool.push_back(std::move(input));
            } else {
                pool[corpus.size() + m.below(kMaxPool - corpus.size())] = std::move(input);
            }
        }
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("nrbf_fuzz: %lld mutated inputs in %.0f s, %zu of them valid streams, no failure\n", done, spent, kept);
    return 0;
}
