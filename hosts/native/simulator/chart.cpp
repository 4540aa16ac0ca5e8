// The SVG chart of a run.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "hosts/native/simulator/record.hpp"

namespace th::sim {

// Coins and income on a logarithmic axis, level on a linear one, over hours of play.
std::string chart(const Profile& p, const Record& r) {
    // The margins leave a plot area 770 wide and 330 high; the wider left one holds the coin
    // labels, the right one the level labels.
    const double W = 900, H = 420, L = 70, R = 60, T = 40, B = 50;
    const double pw = W - L - R, ph = H - T - B;
    // Play time spans at least one hour, so an empty or very short run never makes x() divide by
    // zero.
    const double tMax = r.samples.empty() ? 1 : std::max(1.0, r.samples.back().playSeconds / 3600);
    // The starting values keep both vertical scales divisible: 10 gives at least one decade, 2 at
    // least two levels.
    double vMax = 10;
    int lMax = 2;
    for (const Sample& s : r.samples) {
        vMax = std::max({vMax, s.money, s.income});
        lMax = std::max(lMax, s.level);
    }
    // Rounds up to whole decades: a peak of 25,000 gives 5, so the axis ends at 100,000 and 1,000
    // coins land at y = 40 + 330 * (1 - 3/5) = 172.
    const double dMax = std::ceil(std::log10(vMax));
    auto x = [&](double sec) { return L + pw * (sec / 3600) / tMax; };
    // Anything below 1 is drawn as 1, on the bottom edge, because the logarithm of zero is minus
    // infinity.
    auto yLog = [&](double v) { return T + ph * (1 - std::log10(std::max(v, 1.0)) / dMax); };
    auto yLvl = [&](int lv) { return T + ph * (1 - static_cast<double>(lv) / lMax); };
    std::ostringstream o;
    // Fixed notation keeps large or tiny values out of exponent form.
    o.setf(std::ios::fixed);
    o.precision(1);
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H << "\" viewBox=\"0 0 " << W
      << " " << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fffdf8\"/>\n"
      << "<text x=\"" << L << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">" << p.name
      << ": coins, income per second (log scale) and level over hours of play</text>\n";
    for (int d = 0; d <= dMax; ++d) {
        const double y = yLog(std::pow(10.0, d));
        o << "<line x1=\"" << L << "\" x2=\"" << L + pw << "\" y1=\"" << y << "\" y2=\"" << y
          << "\" stroke=\"#e4ddd0\"/>"
          << "<text x=\"" << L - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">" << coins(std::pow(10.0, d))
          << "</text>\n";
    }
    const double tStep = tMax > 40 ? 10 : tMax > 8 ? 2 : 1;
    // The small tolerance keeps the last tick when rounding leaves tMax just under a whole hour.
    for (double t = 0; t <= tMax + 1e-9; t += tStep) {
        const double xx = L + pw * t / tMax;
        o << "<line x1=\"" << xx << "\" x2=\"" << xx << "\" y1=\"" << T << "\" y2=\"" << T + ph
          << "\" stroke=\"#efe9dc\"/>"
          << "<text x=\"" << xx << "\" y=\"" << T + ph + 16 << "\" text-anchor=\"middle\">" << t << " h</text>\n";
    }
    // Integer division gives 0 below level 8, so the floor of 1 keeps the loop moving; at 30 the
    // step is 3.
    for (int lv = 0; lv <= lMax; lv += std::max(1, lMax / 8))
        o << "<text x=\"" << L + pw + 6 << "\" y=\"" << yLvl(lv) + 4 << "\" fill=\"#2f80ed\">" << lv << "</text>\n";
    // y receives the whole sample, so each curve picks its own field and scale.
    auto line = [&](const char* color, auto y) {
        o << "<polyline fill=\"none\" stroke=\"" << color << "\" stroke-width=\"1.6\" points=\"";
        for (const Sample& s : r.samples) o << x(s.playSeconds) << "," << y(s) << " ";
        o << "\"/>\n";
    };
    line("#ff9f1c", [&](const Sample& s) { return yLog(s.money); });
    line("#4caf50", [&](const Sample& s) { return yLog(s.income); });
    line("#2f80ed", [&](const Sample& s) { return yLvl(s.level); });
    int shown = 0;  // the labels step down so that close milestones stay readable
    for (const Milestone& ms : r.milestones) {
        // Only milestones with bold Markdown markers are drawn.
        if (ms.what.find("**") == std::string::npos) continue;
        const double xx = x(ms.playSeconds);
        // Near the right edge the label goes left of its line, to stay inside the picture.
        const bool right = xx > L + pw - 120;
        // Cuts two characters from each end, which relies on the markers enclosing the whole text.
        std::string name = ms.what.substr(2, ms.what.size() - 4);
        o << "<line x1=\"" << xx << "\" x2=\"" << xx << "\" y1=\"" << T << "\" y2=\"" << T + ph
          << "\" stroke=\"#b5462f\" stroke-dasharray=\"4 3\"/><text x=\"" << (right ? xx - 3 : xx + 3) << "\" y=\""
          << T + 14 + 14 * shown++ << "\" fill=\"#b5462f\"" << (right ? " text-anchor=\"end\"" : "") << ">" << name
          << "</text>\n";
    }
    // SVG paints in document order, so the frame covers the ends of grid and curves.
    o << "<rect x=\"" << L << "\" y=\"" << T << "\" width=\"" << pw << "\" height=\"" << ph
      << "\" fill=\"none\" stroke=\"#888\"/>\n";
    const double ly = H - 14;
    // These colours repeat those given to line() and the milestone lines, so change them together.
    o << "<text x=\"" << L << "\" y=\"" << ly << "\" fill=\"#ff9f1c\">coins</text>"
      << "<text x=\"" << L + 60 << "\" y=\"" << ly << "\" fill=\"#4caf50\">income / sec</text>"
      << "<text x=\"" << L + 160 << "\" y=\"" << ly << "\" fill=\"#2f80ed\">level (right axis)</text>"
      << "<text x=\"" << L + 300 << "\" y=\"" << ly << "\" fill=\"#b5462f\">milestones</text>\n</svg>\n";
    return o.str();
}

}  // namespace th::sim
