// Whether the program switches Qt's high-DPI scaling on itself: always, unless the user's
// own Qt setting turns it off or gives the factors itself; which screens it draws at exactly
// 1; and the density the desktop sets in the X resources.

#include "high_dpi.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ChoiceCase
{
    const char *name;
    const char *variable; // nullptr: nothing set
    const char *value;
    bool enables;
};

const ChoiceCase kCases[] = {
    {"NothingSet", nullptr, nullptr, true},
    {"AutoScreenScaleFactorOff", "QT_AUTO_SCREEN_SCALE_FACTOR", "0", false},
    {"AutoScreenScaleFactorOffInHex", "QT_AUTO_SCREEN_SCALE_FACTOR", "0x0", false},
    {"AutoScreenScaleFactorNegative", "QT_AUTO_SCREEN_SCALE_FACTOR", "-1", false},
    {"AutoScreenScaleFactorOn", "QT_AUTO_SCREEN_SCALE_FACTOR", "1", true},
    // Qt reads only numbers here and ignores the rest; so do we.
    {"AutoScreenScaleFactorWordIgnored", "QT_AUTO_SCREEN_SCALE_FACTOR", "false", true},
    {"AutoScreenScaleFactorEmptyIgnored", "QT_AUTO_SCREEN_SCALE_FACTOR", "", true},
    // Unknown to Qt before 5.14, where the attribute alone would decide.
    {"EnableHighDpiScalingOff", "QT_ENABLE_HIGHDPI_SCALING", "0", false},
    {"EnableHighDpiScalingOn", "QT_ENABLE_HIGHDPI_SCALING", "1", true},
    {"ScreenScaleFactorsOne", "QT_SCREEN_SCALE_FACTORS", "1", false},
    {"ScreenScaleFactorsTwo", "QT_SCREEN_SCALE_FACTORS", "2", false},
    {"ScreenScaleFactorsByName", "QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;DP-1=1", false},
    {"ScreenScaleFactorsEmpty", "QT_SCREEN_SCALE_FACTORS", "", true},
    // Qt multiplies the global factor on top of the screen's by itself.
    {"ScaleFactor", "QT_SCALE_FACTOR", "2", true},
    {"RoundingPolicy", "QT_SCALE_FACTOR_ROUNDING_POLICY", "Round", true},
};

void PrintTo(const ChoiceCase &c, std::ostream *out)
{
    *out << c.name;
}

class HighDpiChoice : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(HighDpiChoice, FollowsTheUsersOwnSetting)
{
    const ChoiceCase &c = GetParam();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/user"));
    if (c.variable)
        environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
    EXPECT_EQ(wantsHighDpiScaling(environment), c.enables);
}

INSTANTIATE_TEST_SUITE_P(Environment, HighDpiChoice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ChoiceCase> &info) {
                             return std::string(info.param.name);
                         });

struct FactorCase
{
    int dpi;
    bool atOne;
};

void PrintTo(const FactorCase &c, std::ostream *out)
{
    *out << c.dpi << " dpi";
}

class ScreenFactor : public ::testing::TestWithParam<FactorCase>
{
};

// 1.25 (120 dpi) is the first factor kept; 100 and 110 dpi draw as 96 does.
TEST_P(ScreenFactor, BelowOneAndAQuarterIsExactlyOne)
{
    EXPECT_EQ(drawsAtOne(GetParam().dpi / 96.0), GetParam().atOne);
}

INSTANTIATE_TEST_SUITE_P(Densities, ScreenFactor,
                         ::testing::Values(FactorCase{72, true}, FactorCase{96, true}, FactorCase{100, true},
                                           FactorCase{110, true}, FactorCase{119, true},
                                           FactorCase{120, false}, FactorCase{144, false},
                                           FactorCase{192, false}),
                         [](const ::testing::TestParamInfo<FactorCase> &info) {
                             return std::to_string(info.param.dpi) + "Dpi";
                         });

struct ResourcesCase
{
    const char *name;
    const char *resources;
    int dpi;
};

const ResourcesCase kResources[] = {
    {"None", "", 0},
    {"AsXrdbWritesIt", "Xft.dpi:\t120\n", 120},
    {"AmongOthers", "Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
    {"WithoutTheLastNewline", "Xft.dpi:\t100", 100},
    {"LastOneCounts", "Xft.dpi:\t96\nXft.dpi:\t192\n", 192},
    // Qt's xcb platform looks for exactly "Xft.dpi:" and a tab, and a whole number after it.
    {"SpaceInsteadOfTab", "Xft.dpi: 120\n", 0},
    {"OtherResource", "Xft.dpis:\t120\nXterm.dpi:\t120\n", 0},
    {"NotANumber", "Xft.dpi:\tlarge\n", 0},
    {"Fraction", "Xft.dpi:\t120.5\n", 0},
    {"Zero", "Xft.dpi:\t0\n", 0},
};

void PrintTo(const ResourcesCase &c, std::ostream *out)
{
    *out << c.name;
}

class XftDpi : public ::testing::TestWithParam<ResourcesCase>
{
};

TEST_P(XftDpi, IsReadAsQtReadsIt)
{
    EXPECT_EQ(xftDpi(GetParam().resources), GetParam().dpi);
}

INSTANTIATE_TEST_SUITE_P(Resources, XftDpi, ::testing::ValuesIn(kResources),
                         [](const ::testing::TestParamInfo<ResourcesCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
