#pragma once
// Typed save records: a C++ struct declared once as a stream record (its class name and its members in
// order, each bound to a field), then written and read through that declaration.
//
//   struct PLAYERDATA {
//       int32_t Level = 0;
//   };
//   inline constexpr engine::nrbf::RecordLayout kPlayerData{"PLAYERDATA",
//                                                           engine::nrbf::field("Level", &PLAYERDATA::Level)};
//
//   struct PlayerData_Storage {
//       int32_t currentCar = 0;
//       int32_t money = 0;
//       std::optional<std::vector<bool>> carsUnlocked;  // nullopt: written as object-null
//   };
//   inline constexpr engine::nrbf::RecordLayout kPlayerDataStorage{
//       "PlayerData_Storage",
//       engine::nrbf::field("currentCar", &PlayerData_Storage::currentCar),
//       engine::nrbf::field("money", &PlayerData_Storage::money),
//       engine::nrbf::field("carsUnlocked", &PlayerData_Storage::carsUnlocked)};
//
//   std::vector<uint8_t> bytes = kPlayerDataStorage.write(value);
//   engine::nrbf::Result<PlayerData_Storage> back = kPlayerDataStorage.read(bytes);
//   engine::FileStatus saved = kPlayerData.writeFile(folder / "Save Game", PLAYERDATA{3});
//   engine::nrbf::Result<PLAYERDATA> loaded = kPlayerData.readFile(folder / "Save Game");  // NoFile when absent
//
// Field types: the alternatives of Primitive (bool, int32_t, float, ...) become Primitive members;
// std::optional<std::vector<E>> with E one of them becomes a PrimitiveArray member of element type E.
// Reading checks that the root object is a class record of this class name with exactly these members,
// in this order, of these types (WrongRecord otherwise); the library name is not checked.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/io/nrbf_format.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_record.h"
#include "engine/io/safe_file.h"

namespace engine::nrbf {

// Largest file readFile takes; save records are a few hundred bytes.
inline constexpr size_t kMaxRecordFileBytes = size_t(16) << 20;

namespace detail {
template <class T, class V>
struct IsAlternative;
template <class T, class... A>
struct IsAlternative<T, std::variant<A...>> : std::bool_constant<(std::is_same_v<T, A> || ...)> {};

template <class F>
struct FieldKind {
    static constexpr bool primitive = IsAlternative<F, Primitive>::value;
    static constexpr bool array = false;
};
template <class E>
struct FieldKind<std::optional<std::vector<E>>> {
    static constexpr bool primitive = false;
    static constexpr bool array = IsAlternative<E, Primitive>::value;
    using Element = E;
};

// Checks the root class record's name and members against a layout's; nullopt when they match.
struct ExpectedMember {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitiveType = PrimitiveType::Int32;
};
std::optional<Error> checkRoot(const Stream& stream, std::string_view className,
                               std::span<const ExpectedMember> members);
}  // namespace detail

template <class T, class F>
struct Field {
    static_assert(detail::FieldKind<F>::primitive || detail::FieldKind<F>::array,
                  "record fields are primitives (bool, int32_t, float, ...) or std::optional<std::vector<E>> of one");
    std::string_view name;
    F T::*member;
};

template <class T, class F>
constexpr Field<T, F> field(std::string_view name, F T::*member) {
    return {name, member};
}

template <class T, class... F>
class RecordLayout {
public:
    static_assert(std::is_default_constructible_v<T>, "read records start from a default-constructed value");

    constexpr RecordLayout(std::string_view className, Field<T, F>... fields)
        : className_(className), fields_(fields...) {}

    constexpr std::string_view className() const { return className_; }

    RecordValue toValue(const T& value) const {
        RecordValue out{std::string(className_), {}};
        std::apply([&](const auto&... f) { (out.fields.push_back(fieldValue(f, value)), ...); }, fields_);
        return out;
    }

    // The stream for `value` (see writeRecord).
    std::vector<uint8_t> write(const T& value) const { return writeRecord(toValue(value)); }

    Result<T> read(std::span<const uint8_t> bytes) const {
        Result<Stream> stream = parse(bytes);
        if (!stream) return stream.error();
        return fromStream(stream.value());
    }

    // The record at the root of a parsed stream.
    Result<T> fromStream(const Stream& stream) const {
        const std::optional<Error> error = std::apply(
            [&](const auto&... f) {
                const ExpectedMember expected[] = {expectedMember(f)..., ExpectedMember{}};
                return detail::checkRoot(stream, className_, std::span(expected, sizeof...(F)));
            },
            fields_);
        if (error) return *error;
        const ClassRecord& root = *stream.findClass(stream.rootId);
        T out{};
        size_t i = 0;
        std::apply([&](const auto&... f) { (assign(f, out, stream, root.values[i++]), ...); }, fields_);
        return out;
    }

    // Replaces the file at `path` with the stream for `value` (SafeFile::replace).
    FileStatus writeFile(const std::filesystem::path& path, const T& value) const {
        return SafeFile::replace(path, write(value));
    }

    // Reads the record from the file at `path`. ErrorKind::NoFile when there is none, Io when it cannot be
    // opened or read, BadLength when it is larger than kMaxRecordFileBytes (no record is), else as read:
    // every kind but NoFile and Io means the file was read and holds no such record.
    Result<T> readFile(const std::filesystem::path& path) const {
        std::vector<uint8_t> bytes;
        const FileStatus status = SafeFile::read(path, bytes, kMaxRecordFileBytes);
        switch (status.code) {
            case FileStatus::Code::Ok: return read(bytes);
            case FileStatus::Code::NotFound: return Error{ErrorKind::NoFile, 0, status.message};
            case FileStatus::Code::TooLarge:
                return Error{ErrorKind::BadLength, kMaxRecordFileBytes,
                             "the file goes on past " + std::to_string(kMaxRecordFileBytes) +
                                 " bytes; no record is that long"};
            case FileStatus::Code::Failed: break;
        }
        return Error{ErrorKind::Io, 0, status.message};
    }

private:
    using ExpectedMember = detail::ExpectedMember;

    std::string_view className_;
    std::tuple<Field<T, F>...> fields_;

    template <class G>
    static constexpr ExpectedMember expectedMember(const Field<T, G>& f) {
        if constexpr (detail::FieldKind<G>::primitive) {
            return {f.name, BinaryType::Primitive, PrimitiveTypeOf<G>::value};
        } else {
            return {f.name, BinaryType::PrimitiveArray, PrimitiveTypeOf<typename detail::FieldKind<G>::Element>::value};
        }
    }

    template <class G>
    static FieldValue fieldValue(const Field<T, G>& f, const T& value) {
        const G& v = value.*(f.member);
        if constexpr (detail::FieldKind<G>::primitive) {
            return {std::string(f.name), Primitive(std::in_place_type<G>, v)};
        } else {
            using E = typename detail::FieldKind<G>::Element;
            return {std::string(f.name), v ? ArrayValue{*v, false} : ArrayValue{std::vector<E>{}, true}};
        }
    }

    // Precondition: checkRoot accepted the stream, so the value has the field's type and a reference names
    // an array of the field's element type.
    template <class G>
    static void assign(const Field<T, G>& f, T& out, const Stream& stream, const MemberValue& v) {
        if constexpr (detail::FieldKind<G>::primitive) {
            out.*(f.member) = std::get<G>(std::get<Primitive>(v));
        } else {
            using E = typename detail::FieldKind<G>::Element;
            if (const auto* ref = std::get_if<ObjectReference>(&v)) {
                out.*(f.member) = std::get<std::vector<E>>(stream.findArray(ref->id)->elements);
            } else {
                out.*(f.member) = std::nullopt;
            }
        }
    }
};

}  // namespace engine::nrbf
