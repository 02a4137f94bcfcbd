/*
 * Builds a web page about one finished run and puts the pictures it shows beside it in the same
 * folder. WriteReport first writes or copies the pictures and files each under the journal index
 * it belongs to; then it puts the page together from top to bottom in one string and saves it
 * last. The journal loop draws the pictures as it reaches their index. A picture that cannot be
 * written ends the work with false, while a failure picture that cannot be copied is left out.
 */
#include "emulator/Report.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "emulator/HtmlText.h"
#include "emulator/ScreenPicture.h"
#include "emulator/Timeline.h"

namespace emu {

namespace {

const char kStyle[] =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "pre,ol.journal{font-family:monospace;font-size:12px}"
    "ol.scenario{font-family:monospace;font-size:12px;background:#f7f7f7;padding:.5em 0 .5em 4em}"
    "ol.scenario li.failed{background:#fdd}"
    ".outcome{padding:.5em 1em;border-radius:4px;font-weight:bold}"
    ".passed{background:#dfd}.failed{background:#fdd}"
    ".journal{list-style:none;padding:0}.journal li{white-space:pre}"
    ".journal li.person{color:#0645ad}.journal li.failure{background:#fdd;font-weight:bold;white-space:normal}"
    "figure{margin:.5em 0 .8em 0;font-family:sans-serif}figure img{border:1px solid #888;image-rendering:pixelated}"
    ".timeline{overflow-x:auto;border:1px solid #ccc}"
    "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccc;padding:2px 6px;text-align:left}";

// The switch has no default, so a compiler can warn when an Outcome is added without a text; the
// last return is for values outside the enumeration.
std::string OutcomeText(const RunResult& result) {
    switch (result.outcome) {
        case RunResult::Outcome::Passed: return "passed";
        case RunResult::Outcome::ExpectationFailed: return "expectation failed";
        case RunResult::Outcome::Error: return "the run stopped";
        case RunResult::Outcome::FolderRefused: return "the device folder was refused";
    }
    return "";
}

struct Picture {
    std::string file;     // beside the report
    std::string caption;
};

void Figure(std::ostringstream& html, const Picture& picture) {
    html << "<li><figure><img src=\"" << HtmlEscape(picture.file) << "\" alt=\"" << HtmlEscape(picture.caption)
         << "\"><figcaption>" << HtmlEscape(picture.caption) << "</figcaption></figure></li>\n";
}

void ScenarioText(std::ostringstream& html, const Scenario& scenario, const RunResult& result) {
    html << "<h2>The scenario</h2>\n<p>" << HtmlEscape(scenario.file) << "</p>\n<ol class=\"scenario\">\n";
    std::istringstream in(scenario.text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool failed = !result.Passed() && number == result.line;
        html << "<li" << (failed ? " class=\"failed\"" : "") << ">" << HtmlEscape(line) << "</li>\n";
    }
    html << "</ol>\n";
}

void Actions(std::ostringstream& html, const Timeline& timeline) {
    html << "<div class=\"timeline\">\n" << TimelineSvg(timeline) << "</div>\n";
    if (timeline.actions.empty()) {
        html << "<p>The service ran no action.</p>\n";
        return;
    }
    html << "<table class=\"actions\">\n<tr><th>time</th><th>button</th><th>slot</th><th>what the service did</th></tr>\n";
    for (const ServiceAction& action : timeline.actions) {
        char time[32];
        // Milliseconds become seconds: 1500 reads "1.500 s".
        std::snprintf(time, sizeof time, "%.3f s", static_cast<double>(action.time) / 1000.0);
        // An action of three lines shows its effect followed by "(+2 lines)".
        html << "<tr><td>" << time << "</td><td>" << HtmlEscape(action.key) << "</td><td>" << action.slot << "</td><td>"
             << HtmlEscape(action.effect) << (action.lines > 1 ? " (+" + std::to_string(action.lines - 1) + " lines)" : "")
             << "</td></tr>\n";
    }
    html << "</table>\n";
}

}  // namespace

bool WriteReport(const std::string& folder, const Scenario& scenario, const RunResult& result, sim::Device& device,
                 bool booted, std::string* error) {
    std::error_code failure;
    // An error here is not reported by itself; a folder that could not be made shows in the writes
    // that follow.
    std::filesystem::create_directories(folder, failure);
    auto write = [&](const std::string& name, const sim::gdi::RgbPicture& picture) {
        return sim::gdi::WritePng(picture, (std::filesystem::path(folder) / name).string(), error);
    };
    // The pictures, each at the journal line it was taken before.
    std::multimap<size_t, Picture> pictures;
    for (size_t i = 0; i < result.shots.size(); ++i) {
        const Shot& shot = result.shots[i];
        Picture picture{"shot-" + std::to_string(i + 1) + ".png",
                        "line " + std::to_string(shot.line) + ": " + shot.command};
        if (!write(picture.file, shot.picture)) return false;
        // A multimap keeps entries with equal keys in the order they went in, so shots stay in the
        // order of the run and end.png, added last, comes last.
        pictures.emplace(shot.journalIndex, picture);
    }
    const sim::Journal& journal = device.journal;
    // Without a boot the journal counts as empty: end is 0 and its lines are not read.
    size_t end = booted ? journal.Size() : 0;
    // Held to end because the journal loop below stops there; a failure index beyond it would not
    // be printed.
    size_t failedAt = result.Passed() ? end : std::min(result.journalIndex, end);
    for (const auto& [path, what] : {std::pair{result.actualPicture, "the actual screen"},
                                     std::pair{result.differencePicture, "where it differs (red)"}}) {
        if (path.empty()) continue;
        // The prefix keeps a copied picture from overwriting shot-1.png or end.png.
        std::string name = "failure-" + std::filesystem::path(path).filename().string();
        std::filesystem::copy_file(path, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing, failure);
        if (!failure) pictures.emplace(failedAt, Picture{name, std::string("line ") + std::to_string(result.line) + ": " + what});
    }
    if (booted) {
        if (!write("end.png", ScreenPicture(device))) return false;
        pictures.emplace(end, Picture{"end.png", "the screen at the end of the run"});
    }

    std::vector<std::string> lines;
    // The journal may have let go of its oldest lines, so reading starts at First(), and lines[0]
    // is that line.
    for (size_t i = booted ? journal.First() : 0; i < end; ++i) lines.push_back(journal.Line(i));

    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << HtmlEscape(scenario.file)
         << "</title>\n<style>" << kStyle << "</style></head><body>\n<h1>" << HtmlEscape(scenario.file) << "</h1>\n";
    html << "<p class=\"outcome " << (result.Passed() ? "passed" : "failed") << "\">" << OutcomeText(result);
    if (!result.Passed())
        html << " at line " << result.line << ": " << HtmlEscape(result.command) << "<br>" << HtmlEscape(result.message);
    html << "</p>\n";
    html << "<h2>The buttons and the service's actions</h2>\n<p>Each button's presses over the person's time (bars); "
            "a red mark is an action the service ran, with its slot as the presses before it tell it. Long stretches "
            "without presses are cut short.</p>\n";
    // Takes the same kept lines as the journal below, so presses and actions in lines the journal
    // has let go of do not appear in the timeline.
    Actions(html, ReadTimeline(lines));
    ScenarioText(html, scenario, result);
    html << "<h2>The journal</h2>\n<ol class=\"journal\">\n";
    size_t first = booted ? journal.First() : 0;
    auto picturesAt = [&](size_t index) {
        auto [from, to] = pictures.equal_range(index);
        for (auto it = from; it != to; ++it) Figure(html, it->second);
    };
    // Runs one step past the last line: what was taken, or failed, after the last line has the
    // index end and needs a place too.
    for (size_t i = first; i <= end; ++i) {
        if (!result.Passed() && i == failedAt)
            html << "<li class=\"failure\">line " << result.line << " failed here: " << HtmlEscape(result.message)
                 << "</li>\n";
        picturesAt(i);
        if (i == end) break;
        const std::string& line = lines[i - first];
        bool person = line.find(" person ") != std::string::npos;
        html << "<li" << (person ? " class=\"person\"" : "") << ">" << HtmlEscape(line) << "</li>\n";
    }
    html << "</ol>\n</body></html>\n";
    std::ofstream out(std::filesystem::path(folder) / "index.html", std::ios::binary);
    out << html.str();
    // A stream that could not be opened stays failed, so one test after the write covers that case
    // as well.
    if (!out) {
        *error = "cannot write " + (std::filesystem::path(folder) / "index.html").string();
        return false;
    }
    return true;
}

}  // namespace emu
