// Where AT-SPI says the windows and their widgets are, as a magnifier that follows the focus
// or a screen reader's mouse review reads it, against where the X server has them: the same
// device pixels at every scale, not Qt's device-independent ones.

#include "desktop_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct ScaleCase
{
    const char *name;
    int dpi;
    const char *scaleFactor; // QT_SCALE_FACTOR for the program, or nullptr
};

void PrintTo(const ScaleCase &c, std::ostream *os) { *os << c.name; }

// Scale 1, 1.04 (a 100 dpi screen's own, asked for here by the user's setting), 1.5, 2.
const ScaleCase kScales[] = {
    {"Dpi96", 96, nullptr},
    {"Dpi96Factor104", 96, "1.04"},
    {"Dpi144", 144, nullptr},
    {"Dpi192", 192, nullptr},
};

struct Box
{
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

std::ostream &operator<<(std::ostream &os, const Box &b)
{
    return os << b.width << "x" << b.height << "+" << b.x << "+" << b.y;
}

struct Reported
{
    int depth = 0;
    std::string role;
    Box box;
    std::string name;
};

std::vector<Reported> parseExtents(const std::string &text)
{
    std::vector<Reported> all;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (int i = 0; i < 6; ++i) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos)
                break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        if (fields.size() != 6)
            continue;
        Reported r;
        r.depth = std::stoi(fields[0]);
        r.role = fields[1];
        r.box = {std::stoi(fields[2]), std::stoi(fields[3]), std::stoi(fields[4]),
                 std::stoi(fields[5])};
        r.name = line.substr(start);
        all.push_back(r);
    }
    return all;
}

// "Absolute upper-left X:  915" and its kin in xwininfo's report.
bool xwininfoBox(const std::string &report, Box *box)
{
    auto field = [&](const char *label, int *value) {
        const std::size_t at = report.find(label);
        if (at == std::string::npos)
            return false;
        *value = std::stoi(report.substr(at + std::string(label).size()));
        return true;
    };
    return field("Absolute upper-left X:", &box->x) && field("Absolute upper-left Y:", &box->y)
           && field("Width:", &box->width) && field("Height:", &box->height);
}

class Extents : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(Extents, MatchTheWindowSystemsGeometry)
{
    const ScaleCase &scale = GetParam();
    DesktopSession session;
    DesktopSession::Options options;
    options.dpi = scale.dpi;
    options.orca = false;
    if (scale.scaleFactor)
        options.programEnvironment.push_back({"QT_SCALE_FACTOR", scale.scaleFactor});
    ASSERT_TRUE(session.start(options)) << session.error();
    ASSERT_TRUE(session.startProgram(MIRELTA_PROGRAM)) << session.error();
    // A run opens the results window beside the main window.
    const std::string pid = std::to_string(session.programPid());
    std::string out;
    ASSERT_TRUE(session.run("xdotool search --onlyvisible --pid " + pid
                                + " | head -n 1 | xargs -r xdotool windowactivate --sync",
                            &out));
    ASSERT_TRUE(session.pressKeys({"ctrl+Return"})) << session.error();
    std::vector<std::string> windows;
    for (int i = 0; i < 100 && windows.size() < 2; ++i) {
        std::this_thread::sleep_for(100ms);
        windows.clear();
        session.run("xdotool search --onlyvisible --pid " + pid, &out);
        std::istringstream ids(out);
        for (std::string id; ids >> id;)
            windows.push_back(id);
    }
    ASSERT_EQ(windows.size(), 2u) << "the results window did not open";
    std::this_thread::sleep_for(1000ms); // laid out and placed by the window manager

    std::vector<Box> drawn;
    for (const std::string &id : windows) {
        Box box;
        ASSERT_TRUE(session.run("xwininfo -id " + id, &out) && xwininfoBox(out, &box)) << out;
        drawn.push_back(box);
    }
    // Debian's own Python, which has pyatspi; the bridge registers the program on its own time.
    bool read = false;
    for (int i = 0; i < 20 && !read; ++i) {
        read = session.run(std::string("/usr/bin/python3 ") + MIRELTA_EXTENTS_SCRIPT + " " + pid + " 2>&1",
                           &out);
        if (!read)
            std::this_thread::sleep_for(500ms);
    }
    ASSERT_TRUE(read) << "pyatspi could not read the program (Debian's package "
                         "python3-pyatspi): "
                      << out;
    const std::vector<Reported> reported = parseExtents(out);

    int windowsSeen = 0;
    for (std::size_t i = 0; i < reported.size(); ++i) {
        if (reported[i].depth != 0)
            continue;
        ++windowsSeen;
        const Reported &window = reported[i];
        // Exactly where the X server has one of the program's windows.
        const bool matches = std::any_of(drawn.begin(), drawn.end(), [&](const Box &d) {
            return std::abs(d.x - window.box.x) <= 1 && std::abs(d.y - window.box.y) <= 1
                   && std::abs(d.width - window.box.width) <= 1
                   && std::abs(d.height - window.box.height) <= 1;
        });
        std::ostringstream windowsDrawn;
        for (const Box &d : drawn)
            windowsDrawn << " " << d;
        EXPECT_TRUE(matches) << window.role << " \"" << window.name << "\" reported at "
                             << window.box << "; drawn:" << windowsDrawn.str();
        std::printf("%s: %s \"%s\" at %dx%d+%d+%d\n", scale.name, window.role.c_str(),
                    window.name.c_str(), window.box.width, window.box.height, window.box.x,
                    window.box.y);

        // Its widgets lie inside it and, together, fill it.
        Box spanned{window.box.right(), window.box.bottom(), 0, 0};
        int right = window.box.x;
        int bottom = window.box.y;
        int parts = 0;
        for (std::size_t j = i + 1; j < reported.size() && reported[j].depth > 0; ++j) {
            const Reported &part = reported[j];
            if (part.box.width <= 0 || part.box.height <= 0)
                continue;
            ++parts;
            // Every part showing is inside, the main window's tabs (no widgets of their own)
            // and its form (made before the results window) too.
            {
                EXPECT_GE(part.box.x, window.box.x - 1) << part.role << " " << part.name;
                EXPECT_GE(part.box.y, window.box.y - 1) << part.role << " " << part.name;
                EXPECT_LE(part.box.right(), window.box.right() + 1) << part.role << " " << part.name;
                EXPECT_LE(part.box.bottom(), window.box.bottom() + 1)
                    << part.role << " " << part.name;
            }
            spanned.x = std::min(spanned.x, part.box.x);
            spanned.y = std::min(spanned.y, part.box.y);
            right = std::max(right, part.box.right());
            bottom = std::max(bottom, part.box.bottom());
        }
        ASSERT_GT(parts, 0) << window.name;
        spanned.width = std::min(right, window.box.right()) - std::max(spanned.x, window.box.x);
        spanned.height = std::min(bottom, window.box.bottom()) - std::max(spanned.y, window.box.y);
        EXPECT_GE(spanned.width, window.box.width * 9 / 10) << window.name << ": parts span " << spanned.width;
        EXPECT_GE(spanned.height, window.box.height * 9 / 10) << window.name << ": parts span " << spanned.height;
    }
    EXPECT_EQ(windowsSeen, 2) << out;
}

INSTANTIATE_TEST_SUITE_P(Scales, Extents, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<ScaleCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
