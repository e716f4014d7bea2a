// Texture export: readable copies, PNG files in a folder, and file names that would leave it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/storage.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"
#include "shared/utility/QMExportUtility.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Utility::QMExportUtility;
namespace fs = std::filesystem;

namespace {

// Checks that a texture can be copied into readable form and written as a PNG file. The fixture
// gives the running test a folder named after it, with a subfolder inside, and makes a two-pixel
// image as the common input. The tests compare pixels after a copy, read a written file back
// through the engine's loader, and look on disk for files that refused names would have made.
class QMExportUtilityTest : public testing_support::EngineTest {
protected:
    // One folder per test: the tests may run at the same time.
    const fs::path folder = fs::path(testing::TempDir()) /
                            ("qm_export_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    QMExportUtilityTest() {
        // Clears what an earlier run left behind, since nothing deletes the folder after a test.
        fs::remove_all(folder);
        fs::create_directories(folder / "inner");
    }
    // The two pixels differ in colour, so swapped or repeated columns would show.
    engine::Texture2D& image() {
        engine::Texture2D& t = engine::Texture2D::make(2, 1);
        t.setPixel(0, 0, engine::Color::red());
        t.setPixel(1, 0, engine::Color::blue());
        t.apply();
        return t;
    }
};

TEST_F(QMExportUtilityTest, AReadableCopyHoldsThePixelsAndLeavesTheActiveTargetAlone) {
    engine::Texture2D& original = image();
    engine::RenderTexture& active = engine::RenderTexture::make(4, 4);
    // A target is made active before the copy, so the last check can tell whether it is still the
    // active one afterwards.
    engine::RenderTexture::setActive(&active);
    engine::Ref<engine::Texture2D> copy =
        QMExportUtility::CreateReadableTexture2D(original, engine::TextureFormat::RGBA32);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), &original);
    EXPECT_EQ(copy->getPixels32(), original.getPixels32());
    EXPECT_EQ(engine::RenderTexture::active(), &active);
}

TEST_F(QMExportUtilityTest, ATextureIsWrittenAsAPngInTheFolderReplacingAnOldFile) {
    const fs::path file = folder / "shot.png";
    { std::ofstream(file) << "old"; }
    QMExportUtility::ExportTexture2D(image(), "shot", folder.string());
    // Starts at one pixel, so a width of 2 can only come from the loaded file.
    engine::Texture2D& read = engine::Texture2D::make(1, 1);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(read.loadImage(bytes));
    EXPECT_EQ(read.width(), 2);
    EXPECT_EQ(read.getPixel32(1, 0), (engine::Color32{0, 0, 255, 255}));
}

TEST_F(QMExportUtilityTest, FileNamesWithAPathAreRefused) {
    // Both kinds of slash are tried, and the bare parent name, which holds no separator but must
    // give the same message.
    for (const char* name : {"../escaped", "inner/shot", "inner\\shot", ".."}) {
        // Exporting into the subfolder means that "../escaped" would land in the test's own
        // folder, where the last check looks for it.
        QMExportUtility::ExportTexture2D(image(), name, (folder / "inner").string());
        EXPECT_TRUE(log.contains("may not hold a path separator")) << name;
        // Emptied so that the next name has to produce its own message.
        log.clear();
    }
    EXPECT_TRUE(fs::is_empty(folder / "inner"));
    EXPECT_FALSE(fs::exists(folder / "escaped.png"));
}

}  // namespace
