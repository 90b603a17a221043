// The four crowd colours must stay apart for players with the common colour-vision
// deficiencies. Colours are read from the label pictures (the plainest use of each
// colour), simulated with the full-severity matrices of Machado, Oliveira and
// Fernandes (2009) in linear RGB, and compared in CIELAB.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Vec3 Lab(const Vec3& lin) {
    double x = 0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2];
    double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    double z = 0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2];
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Vec3 Simulate(const Vec3& srgb, const Mat3& m) {
    Vec3 lin{ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])}, out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    return Lab(out);
}

// The fill of the label's plate: the first fill of the document.
bool LabelColour(const std::string& color, Vec3& out) {
    std::ifstream in(std::string(HW_ASSETS_DIR) + "/art/world/label/" + color + ".svg");
    std::stringstream ss;
    ss << in.rdbuf();
    std::smatch m;
    std::string text = ss.str();
    if (!std::regex_search(text, m, std::regex("fill=\"#([0-9A-Fa-f]{6})\""))) return false;
    unsigned v = std::stoul(m[1].str(), nullptr, 16);
    out = {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    return true;
}

TEST(Palette, CrowdColoursStayDistinctUnderColourBlindness) {
    struct Vision {
        const char* name;
        Mat3 m;
    } visions[] = {
        {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"protanopia",
         {{{0.152286, 1.052583, -0.204868},
           {0.114503, 0.786281, 0.099216},
           {-0.003882, -0.048116, 1.051998}}}},
        {"deuteranopia",
         {{{0.367322, 0.860646, -0.227968},
           {0.280085, 0.672501, 0.047413},
           {-0.011820, 0.042940, 0.968881}}}},
        {"tritanopia",
         {{{1.255528, -0.076749, -0.178779},
           {-0.078411, 0.930809, 0.147602},
           {0.004733, 0.691367, 0.303900}}}},
    };
    const char* colors[] = {"blue", "green", "pink", "yellow"};
    Vec3 srgb[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(LabelColour(colors[i], srgb[i])) << colors[i];
    // About 20 CIELAB units is a difference seen at a glance on small shapes; the marks
    // carry the rest for players who still confuse two colours.
    const double kMinDistance = 20;
    for (const Vision& v : visions) {
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) {
                Vec3 a = Simulate(srgb[i], v.m), b = Simulate(srgb[j], v.m);
                double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                     (a[2] - b[2]) * (a[2] - b[2]));
                EXPECT_GE(d, kMinDistance) << v.name << ": " << colors[i] << " vs " << colors[j];
            }
    }
}

}  // namespace
