// The "Font" values of a program's profile and the font its views draw with.
#include <platform/ui/font_description.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform::ui;

class FontProfile : public ::testing::Test {
protected:
    void SetUp() override { platform::settings::delete_tree(platform::Hive::User, profile_.key("")); }
    platform::Profile profile_{"FontTest"};
};

TEST_F(FontProfile, FontDescriptionDefaultsAndCutsTheFace) {
    FontDescription empty = FontDescription::load(profile_);
    EXPECT_EQ(empty.face, kDefaultFace);
    EXPECT_EQ(empty.point_size, 90);
    EXPECT_EQ(view_font_of(empty), (platform::ui::Font{kDefaultFace, -12, 400, false}));
    // 15 double-byte characters and a 3: the 16th character would pass byte 31.
    std::string face;
    for (int i = 0; i < 16; ++i)
        face += "ゴ";
    profile_.write_string("Font", "FaceName", 'a' + face);
    EXPECT_EQ(FontDescription::load(profile_).face, 'a' + face.substr(0, 30));
    profile_.write_string("Font", "FaceName", face);
    EXPECT_EQ(FontDescription::load(profile_).face, face.substr(0, 30));
}

} // namespace
