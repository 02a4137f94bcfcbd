#include "emulator/Timeline.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "emulator/HtmlText.h"

namespace emu {

namespace {

// The service's times as PressRecognition.h has them.
constexpr sim::Ms kShortPressMs = 400;
// The longest the service waits after a short release for a further press of
// the same button (four ticks of 100 ms, and the tick it falls in).
constexpr sim::Ms kNextPressWaitMs = 500;
// An action comes at most this long after the last release it belongs to (the
// wait for a further press is four ticks of 100 ms).
constexpr sim::Ms kActionAfterReleaseMs = 1000;

struct Line {
    sim::Ms time = 0;
    std::string actor, kind, details;
};

bool Split(const std::string& text, Line* line) {
    std::istringstream in(text);
    std::string stamp;
    if (!(in >> stamp >> line->actor >> line->kind)) return false;
    size_t dot = stamp.find('.');
    if (dot == std::string::npos) return false;
    line->time = std::stoull(stamp.substr(0, dot)) * 1000 + std::stoull(stamp.substr(dot + 1));
    std::getline(in, line->details);
    if (!line->details.empty() && line->details[0] == ' ') line->details.erase(0, 1);
    return true;
}

// What the service writes that is no action's doing: its hot keys at start
// and reload, its own end, and a second start's messages to the running one.
bool IsActionEffect(const std::string& kind) {
    static const std::set<std::string> kOwn = {"hotkey-register", "hotkey-refused", "hotkey-release", "process-exit",
                                               "leak", "post", "send", "message-box", "message-box-answer"};
    return kOwn.count(kind) == 0;
}

// The presses of one gesture: the last ones before the action among those
// since the previous action, each begun within the service's wait for a
// further press.
std::string Slot(const KeyRow& row, size_t firstNew) {
    std::vector<const KeyPress*> presses;
    for (size_t i = firstNew; i < row.presses.size(); ++i) {
        const KeyPress& press = row.presses[i];
        if (!presses.empty() && press.down - presses.back()->up > kNextPressWaitMs) presses.clear();
        presses.push_back(&press);
    }
    if (presses.empty()) return "repeat";
    const KeyPress& last = *presses.back();
    if (last.up - last.down > kShortPressMs) return "hold";
    static const char* const kCounts[] = {"single", "double", "triple"};
    return kCounts[std::min<size_t>(presses.size(), 3) - 1];
}

// key=VK_APP1 of a hot key line.
std::string HotKeyName(const std::string& details) {
    size_t at = details.find(" key=");
    if (at == std::string::npos) return "";
    size_t begin = at + 5;
    return details.substr(begin, details.find(' ', begin) - begin);
}

std::string Effect(const Line& line) {
    std::string details = line.details;
    if (details.size() > 60) details = details.substr(0, 57) + "...";
    return line.kind + (details.empty() ? "" : " " + details);
}

}  // namespace

Timeline ReadTimeline(const std::vector<std::string>& journal, const std::string& service) {
    Timeline timeline;
    std::map<std::string, size_t> rowOf;
    std::map<std::string, bool> held;  // the service holds a hot key of it, by key name
    std::string lastKey;
    sim::Ms lastKeyTime = 0;
    bool pressSinceAction = false;  // of lastKey
    std::map<std::string, size_t> firstNew;  // per key: its first press since the last action
    auto row = [&](const std::string& key) -> KeyRow& {
        auto [found, added] = rowOf.emplace(key, timeline.rows.size());
        if (added) timeline.rows.push_back(KeyRow{key, {}});
        return timeline.rows[found->second];
    };
    auto down = [&](const KeyRow& keyRow) { return !keyRow.presses.empty() && !keyRow.presses.back().released; };
    for (const std::string& text : journal) {
        Line line;
        if (!Split(text, &line)) continue;
        timeline.end = std::max(timeline.end, line.time);
        if (line.actor == "person" && (line.kind == "press" || line.kind == "release" || line.kind == "type")) {
            KeyRow& keyRow = row(line.details);
            if (line.kind != "release" && !down(keyRow)) keyRow.presses.push_back(KeyPress{line.time, 0, false});
            if (line.kind != "press" && down(keyRow)) {
                keyRow.presses.back().up = line.time;
                keyRow.presses.back().released = true;
            }
            if (line.details != lastKey) pressSinceAction = false;
            pressSinceAction = pressSinceAction || line.kind != "release";
            lastKey = line.details;
            lastKeyTime = line.time;
            continue;
        }
        if ((line.kind == "hotkey-register" || line.kind == "hotkey-release") &&
            line.details.find(" process=" + service + " ") != std::string::npos) {
            held[HotKeyName(line.details)] = line.kind == "hotkey-register";
            continue;
        }
        // Only a button the service holds can make it act.
        if (line.actor != service || !IsActionEffect(line.kind) || lastKey.empty() || !held[lastKey]) continue;
        KeyRow& keyRow = row(lastKey);
        if (!down(keyRow) && line.time - lastKeyTime > kActionAfterReleaseMs) continue;
        bool first = timeline.actions.empty();
        // Without a new press, a line belongs to the action before, unless the
        // button is held: a volume button repeats its one action as it repeats.
        if (!first && timeline.actions.back().key == lastKey &&
            (timeline.actions.back().time == line.time || (!pressSinceAction && !down(keyRow)))) {
            ++timeline.actions.back().lines;
            continue;
        }
        // A press still down counts as held until now.
        KeyRow atAction = keyRow;
        if (down(atAction)) atAction.presses.back().up = line.time;
        std::string slot = pressSinceAction ? Slot(atAction, firstNew[lastKey]) : "repeat";
        firstNew[lastKey] = keyRow.presses.size();
        timeline.actions.push_back(ServiceAction{line.time, lastKey, slot, Effect(line), 1});
        pressSinceAction = false;
    }
    for (KeyRow& keyRow : timeline.rows)
        for (KeyPress& press : keyRow.presses)
            if (!press.released) press.up = timeline.end;
    return timeline;
}

namespace {

constexpr double kPxPerMs = 0.2;  // a second is 200 pixels
constexpr double kGapPx = 56;     // a stretch cut short
constexpr double kMarginMs = 300; // around what happens
constexpr double kLabelPx = 120;  // the keys' names
constexpr double kRowPx = 46;
constexpr double kTopPx = 30;     // the time scale

struct Stretch {
    sim::Ms begin, end;
    double x;  // where it begins in the picture
};

std::string Seconds(sim::Ms ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
    return text;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The stretches of time where presses and actions are, each with a margin;
// what lies between them is drawn as a short gap.
std::vector<Stretch> Stretches(const Timeline& timeline) {
    std::vector<std::pair<sim::Ms, sim::Ms>> spans;
    auto add = [&](sim::Ms begin, sim::Ms end) {
        spans.emplace_back(begin > kMarginMs ? begin - static_cast<sim::Ms>(kMarginMs) : 0,
                           end + static_cast<sim::Ms>(kMarginMs));
    };
    for (const KeyRow& row : timeline.rows)
        for (const KeyPress& press : row.presses) add(press.down, press.up);
    for (const ServiceAction& action : timeline.actions) add(action.time, action.time);
    std::sort(spans.begin(), spans.end());
    std::vector<Stretch> stretches;
    double x = kLabelPx;
    for (const auto& [begin, end] : spans) {
        if (!stretches.empty() && begin <= stretches.back().end + 1000) {
            sim::Ms grown = std::max(stretches.back().end, end);
            x += static_cast<double>(grown - stretches.back().end) * kPxPerMs;
            stretches.back().end = grown;
            continue;
        }
        if (!stretches.empty()) x += kGapPx;
        stretches.push_back(Stretch{begin, end, x});
        x += static_cast<double>(end - begin) * kPxPerMs;
    }
    return stretches;
}

double XOf(const std::vector<Stretch>& stretches, sim::Ms time) {
    for (const Stretch& stretch : stretches)
        if (time <= stretch.end) return stretch.x + static_cast<double>(time > stretch.begin ? time - stretch.begin : 0) * kPxPerMs;
    return stretches.empty() ? kLabelPx : stretches.back().x + static_cast<double>(stretches.back().end - stretches.back().begin) * kPxPerMs;
}

void Scale(std::ostringstream& svg, const std::vector<Stretch>& stretches, double bottom) {
    for (size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& stretch = stretches[i];
        for (sim::Ms tick = (stretch.begin + 499) / 500 * 500; tick <= stretch.end; tick += 500) {
            double x = XOf(stretches, tick);
            bool second = tick % 1000 == 0;
            svg << "<line x1=\"" << Number(x) << "\" y1=\"" << (second ? 14 : 20) << "\" x2=\"" << Number(x)
                << "\" y2=\"" << Number(bottom) << "\" stroke=\"" << (second ? "#c8c8c8" : "#e6e6e6") << "\"/>\n";
            if (second)
                svg << "<text x=\"" << Number(x + 2) << "\" y=\"12\" font-size=\"10\" fill=\"#555\">" << Seconds(tick)
                    << "</text>\n";
        }
        if (i + 1 < stretches.size()) {
            double x = stretch.x + static_cast<double>(stretch.end - stretch.begin) * kPxPerMs;
            svg << "<rect x=\"" << Number(x + 4) << "\" y=\"22\" width=\"" << Number(kGapPx - 8) << "\" height=\""
                << Number(bottom - 22) << "\" fill=\"#f1f1f1\"/>\n"
                << "<text x=\"" << Number(x + kGapPx / 2) << "\" y=\"" << Number(bottom - 4)
                << "\" font-size=\"9\" fill=\"#777\" text-anchor=\"middle\">+" << Seconds(stretches[i + 1].begin - stretch.end)
                << "</text>\n";
        }
    }
}

}  // namespace

std::string TimelineSvg(const Timeline& timeline) {
    std::vector<Stretch> stretches = Stretches(timeline);
    double width = stretches.empty() ? kLabelPx + 200
                                     : XOf(stretches, stretches.back().end) + 20;
    double bottom = kTopPx + kRowPx * static_cast<double>(std::max<size_t>(timeline.rows.size(), 1));
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(width) << "\" height=\"" << Number(bottom + 6)
        << "\" font-family=\"sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    Scale(svg, stretches, bottom);
    if (timeline.rows.empty())
        svg << "<text x=\"8\" y=\"" << Number(kTopPx + 20) << "\" font-size=\"12\">No button was pressed.</text>\n";
    std::map<std::string, size_t> rowOf;
    for (size_t i = 0; i < timeline.rows.size(); ++i) {
        const KeyRow& row = timeline.rows[i];
        rowOf[row.key] = i;
        double top = kTopPx + kRowPx * static_cast<double>(i);
        svg << "<text x=\"6\" y=\"" << Number(top + 30) << "\" font-size=\"12\" font-weight=\"bold\">"
            << HtmlEscape(row.key) << "</text>\n";
        for (const KeyPress& press : row.presses) {
            double x = XOf(stretches, press.down);
            double w = std::max(2.0, XOf(stretches, press.up) - x);
            svg << "<rect class=\"press\" x=\"" << Number(x) << "\" y=\"" << Number(top + 20) << "\" width=\""
                << Number(w) << "\" height=\"14\" rx=\"2\" fill=\"" << (press.released ? "#3b6fb6" : "#8fb0dd")
                << "\"><title>" << HtmlEscape(row.key) << " down at " << press.down << " ms, "
                << (press.released ? "up after " + std::to_string(press.up - press.down) + " ms" : "never up")
                << "</title></rect>\n";
        }
    }
    for (const ServiceAction& action : timeline.actions) {
        double top = kTopPx + kRowPx * static_cast<double>(rowOf[action.key]);
        double x = XOf(stretches, action.time);
        svg << "<g class=\"action\" data-slot=\"" << action.slot << "\"><title>" << action.time << " ms: "
            << HtmlEscape(action.slot) << ": " << HtmlEscape(action.effect) << "</title>\n"
            << "<line x1=\"" << Number(x) << "\" y1=\"" << Number(top + 14) << "\" x2=\"" << Number(x) << "\" y2=\""
            << Number(top + 40) << "\" stroke=\"#d0331f\" stroke-width=\"2\"/>\n"
            << "<path d=\"M" << Number(x) << " " << Number(top + 9) << " l5 5 l-5 5 l-5 -5 z\" fill=\"#d0331f\"/>\n"
            << "<text x=\"" << Number(x + 7) << "\" y=\"" << Number(top + 14) << "\" font-size=\"11\" fill=\"#b02010\">"
            << HtmlEscape(action.slot) << "</text></g>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace emu
