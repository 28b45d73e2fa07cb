// Whether the program switches Qt's high-DPI scaling on itself: always, unless the user's
// own Qt setting turns it off or gives the factors itself.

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

} // namespace
