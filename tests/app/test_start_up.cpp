// Whether the program refuses to start for want of a display, and what it says then.
#include "start_up.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks noDisplayMessage against a table of start-up situations, each pairing a made-up
// environment and argument list with the language the refusal must be in, or with no refusal at
// all. Each row becomes one test: the fixture turns it into an argv and a lookup function, so the
// outcome doesn't depend on the variables of the machine running the tests. The test then checks
// the returned text.
enum class Says { Nothing, English, Russian };

struct StartCase
{
    const char *name;
    std::map<std::string, std::string> environment;
    std::vector<const char *> arguments; // after the program's name
    Says says;
};

// Several rows differ in one detail to pin a rule: an empty variable counts as unset, so an empty
// LC_ALL leaves LANG to decide, while LC_ALL set to C.UTF-8 overrides a Russian LANG. After
// "-style", "-platform" is that option's value and selects no platform.
const StartCase kCases[] = {
    {"NothingAtAll", {}, {}, Says::English},
    {"OnlyHelp", {}, {"--help"}, Says::English},
    {"EmptyDisplay", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, Says::English},
    {"X11", {{"DISPLAY", ":0"}}, {}, Says::Nothing},
    {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, Says::Nothing},
    {"PlatformByVariable", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, Says::Nothing},
    {"EmptyPlatformVariable", {{"QT_QPA_PLATFORM", ""}}, {}, Says::English},
    {"PlatformArgument", {}, {"-platform", "offscreen"}, Says::Nothing},
    {"PlatformArgumentTwoDashes", {}, {"--platform", "offscreen"}, Says::Nothing},
    {"PlatformArgumentWithoutValue", {}, {"-platform"}, Says::English},
    {"DisplayArgument", {}, {"-display", ":1"}, Says::Nothing},
    {"PlatformAsAValue", {}, {"-style", "-platform"}, Says::English},
    {"RussianLang", {{"LANG", "ru_RU.UTF-8"}}, {}, Says::Russian},
    {"RussianLangHelp", {{"LANG", "ru_RU.UTF-8"}}, {"--help"}, Says::Russian},
    {"RussianMessagesOnly", {{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, {}, Says::Russian},
    {"RussianLcAll", {{"LC_ALL", "ru_UA.UTF-8"}, {"LANG", "C"}}, {}, Says::Russian},
    {"LcAllWinsOverRussianLang", {{"LC_ALL", "C.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, {}, Says::English},
    {"EmptyLcAllIsUnset", {{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, {}, Says::Russian},
    {"CLocale", {{"LANG", "C"}}, {}, Says::English},
    {"OtherLanguage", {{"LANG", "de_DE.UTF-8"}}, {}, Says::English},
    {"RussianLangWithDisplay", {{"LANG", "ru_RU.UTF-8"}, {"DISPLAY", ":0"}}, {}, Says::Nothing},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase; without it a failing case would be printed as raw bytes.
void PrintTo(const StartCase &c, std::ostream *out)
{
    *out << c.name;
}

class NoDisplay : public ::testing::TestWithParam<StartCase>
{
protected:
    std::string message() const
    {
        const StartCase &c = GetParam();
        std::vector<const char *> argv = {"mirelta"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const int argc = int(argv.size());
        // Added after argc is taken, so the terminating null is present as in a real main but not
        // counted.
        argv.push_back(nullptr);
        return noDisplayMessage(argc, argv.data(), [&c](const char *name) -> const char * {
            const auto it = c.environment.find(name);
            // Null stands for an unset variable and "" for one set to nothing, as with getenv.
            return it == c.environment.end() ? nullptr : it->second.c_str();
        });
    }
};

TEST_P(NoDisplay, SaysSoInOneLineInTheUsersLanguage)
{
    const std::string text = message();
    switch (GetParam().says) {
    case Says::Nothing:
        EXPECT_EQ(text, "");
        // An empty text would fail the content checks below.
        return;
    case Says::English:
        EXPECT_NE(text.find("no display"), std::string::npos) << text;
        break;
    case Says::Russian:
        EXPECT_NE(text.find("нет дисплея"), std::string::npos) << text;
        break;
    }
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_EQ(text.rfind("mirelta: ", 0), 0u) << text;
    // The surrounding spaces matter: a bare DISPLAY would also be found inside WAYLAND_DISPLAY.
    EXPECT_NE(text.find(" DISPLAY "), std::string::npos) << text;
    EXPECT_NE(text.find("WAYLAND_DISPLAY"), std::string::npos) << text;
    EXPECT_NE(text.find("xvfb-run"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Start, NoDisplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartCase> &info) {
                             // GoogleTest accepts only unique names of letters, digits and
                             // underscores here, which binds the name of every row.
                             return std::string(info.param.name);
                         });

} // namespace
