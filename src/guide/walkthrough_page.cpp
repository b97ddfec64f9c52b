#include "guide/walkthrough_page.h"

#include <algorithm>

#include "guide/hints.h"
#include "guide/route.h"
#include "scenes/lock_table.h"

namespace escape::guide {

namespace {

// The head of the page and how to play, which no step tells.
constexpr std::string_view kPreamble = R"html(
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>House Escape — Walkthrough</title>
<style>
  body { font-family: "DejaVu Sans", Verdana, sans-serif; background: #f4efe6; color: #2b2118;
         max-width: 52em; margin: 0 auto; padding: 1em 1.2em 3em; line-height: 1.5; }
  h1 { font-size: 1.8em; margin-bottom: 0.2em; }
  h2 { font-size: 1.3em; margin-top: 1.8em; border-bottom: 2px solid #b8860b; padding-bottom: 0.15em; }
  h3 { font-size: 1.05em; margin: 1.2em 0 0.3em; color: #7a5230; }
  ol, ul { padding-left: 1.5em; }
  li { margin: 0.25em 0; }
  table { border-collapse: collapse; width: 100%; margin: 0.6em 0; font-size: 0.95em; }
  th, td { border: 1px solid #c9b89a; padding: 0.3em 0.5em; text-align: left; vertical-align: top; }
  th { background: #e6d9c0; }
  .code { font-weight: bold; white-space: nowrap; }
  .room { font-weight: bold; }
  .tip { background: #fff8e1; border-left: 4px solid #ffd54f; padding: 0.5em 0.8em; margin: 0.8em 0; }
  .small { font-size: 0.9em; color: #5a4a3a; }
</style>
</head>
<body>
<h1>House Escape — Walkthrough</h1>
<p class="small">The complete solution: first the way out, the steps the Hint button leads you through
in the same order, then the rest of the house, so that every lock is opened and every item is used.</p>

<h2>How to play</h2>
<ul>
  <li>Turn between the six rooms with the arrows. From the <span class="room">Entrance hall</span> the right
    arrow leads to the <span class="room">Living room</span>, then the <span class="room">Kitchen</span>,
    the <span class="room">Study</span>, the <span class="room">Workshop</span> and the
    <span class="room">Attic</span>; the left arrow goes back one room. The up arrow in the Living room
    jumps straight to the Study.</li>
  <li>Click a piece of furniture to look at it close up. The down arrow takes you back to the room.</li>
  <li>Click a loose object lying in a room, or an object shown in a close-up, to put it in your bar.</li>
  <li>Press an object in the bar: some objects open in a large view where you can look at them
    (and work on them); the others stick to your finger, and you let go of them where you want to use
    them. To use one object on another, first open the second one's large view, then drag the first
    one onto it. Close the large view with its close button.</li>
  <li>Locks: click the lock to see its dials, then click each dial to step it on. Number dials start at 0;
    one click makes it 1, two clicks 2, and so on. Picture dials start at the first picture of the list
    below.</li>
)html";

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The step as the page tells it: the exact hint, the lock's code set in bold.
std::string line(const Step& step) {
    if (!step.lock.empty()) {
        return "Click the " + escaped(zoneName(step.view, step.zone)) +
               " and set <span class=\"code\">" + escaped(codeText(step)) +
               "</span> (the clue: " + escaped(lowerFirst(step.clue)) + ").";
    }
    std::string text = escaped(tiersFor(step)[2]);
    if (!step.examine.empty()) {
        text = "<i>In the bar</i>: " + text;
    }
    return text + ".";
}

// What the page says of clues and locks, naming the locks that open before their clue
// is found: those whose steps need something the lock's own preconditions do not bring.
std::string clueRule() {
    std::string exceptions;
    for (const Step& s : steps()) {
        const scenes::LockRow* lock = scenes::lockBySymbol(s.lock);
        if (!lock) continue;
        // What the lock's preconditions bring with them: the steps that set them, and
        // everything those steps need in turn.
        WorldBits brought;
        std::vector<state::FieldRef> open(lock->preconditions.begin(), lock->preconditions.end());
        while (!open.empty()) {
            state::FieldRef f = open.back();
            open.pop_back();
            if (brought.test(f.index())) continue;
            brought.set(f.index());
            if (const Step* by = planner().producer(static_cast<int>(f.index())))
                open.insert(open.end(), by->needs.begin(), by->needs.end());
        }
        bool beyondLock = std::any_of(s.needs.begin(), s.needs.end(),
                                      [&](state::FieldRef n) { return !brought.test(n.index()); });
        if (!beyondLock) continue;
        std::string opensWhen;
        for (state::FieldRef pre : lock->preconditions) {
            const Step* by = planner().producer(static_cast<int>(pre.index()));
            std::string what = by ? lowerFirst(by->exact) : std::string();
            if (!what.empty() && opensWhen.find(what) == std::string::npos)
                opensWhen += (opensWhen.empty() ? "" : " and ") + what;
        }
        exceptions += std::string(exceptions.empty() ? "" : "; ") + "the " +
                      escaped(zoneName(s.view, s.zone)) + " in the " + escaped(roomName(s.view)) +
                      (opensWhen.empty() ? std::string(" opens whenever its dials show the code")
                                         : ", which opens as soon as you " + escaped(opensWhen)) +
                      ", even before you have found its clue";
    }
    std::string rule = "  <li>A lock opens only once you have seen its clue somewhere in the house";
    rule += exceptions.empty() ? "." : ", except " + exceptions + ".";
    return rule + "</li>\n</ul>\n";
}

// The steps in sections, one for each stay in a room; a step done in the bar is told
// where the player stands.
std::string roomByRoom(const std::vector<const Step*>& route) {
    std::string out;
    std::string_view room;
    int section = 0;
    for (const Step* s : route) {
        if (section == 0 || (s->examine.empty() && s->view != room)) {
            if (section > 0) out += "</ol>\n";
            room = s->view;
            out += "\n<h3>" + std::to_string(++section) + ". " + escaped(roomName(room)) +
                   "</h3>\n<ol>\n";
        }
        out += "  <li>" + line(*s) + "</li>\n";
    }
    if (section > 0) out += "</ol>\n";
    return out;
}

}  // namespace

std::string walkthroughPage() {
    std::string out(kPreamble.substr(1));
    out += clueRule();
    out += "\n<h3>The pictures on the picture locks, in dial order</h3>\n<table>\n  <tr>";
    for (int p = 1; !pictureName(p).empty(); ++p) out += "<th>" + std::to_string(p) + "</th>";
    out += "</tr>\n  <tr>";
    for (int p = 1; !pictureName(p).empty(); ++p)
        out += "<td>" + std::string(pictureName(p)) + "</td>";
    out +=
        "</tr>\n</table>\n"
        "<p class=\"small\">A dial starts on the star. To set the house, click it 9 times; the "
        "sun, 3 times; "
        "and so on\n(clicks = picture number − 1).</p>\n";

    out +=
        "\n<h2>All the codes at a glance</h2>\n<table>\n"
        "  <tr><th>Where</th><th>Code</th><th>Where the clue is</th></tr>\n";
    for (const Step& s : steps()) {
        if (s.lock.empty()) continue;
        out += "  <tr><td>" + escaped(roomName(s.view)) + ", " + escaped(zoneName(s.view, s.zone)) +
               "</td><td class=\"code\">" + escaped(codeText(s)) + "</td><td>" + escaped(s.clue) +
               "</td></tr>\n";
    }
    out += "</table>\n";

    out +=
        "\n<h2>The way out</h2>\n"
        "<p class=\"small\">The steps the Hint button leads you through, in its order. Steps "
        "marked <i>In the bar</i> are done in the large view of an object in your bar, wherever "
        "you stand.</p>\n";
    out += roomByRoom(route().wayOut);
    out +=
        "\n<h2>The rest of the house</h2>\n"
        "<p class=\"small\">Everything else the house holds. None of it is needed to get out: do "
        "it before you open the front door, which ends the game.</p>\n";
    out += roomByRoom(route().rest);
    out += "\n</body>\n</html>\n";
    return out;
}

}  // namespace escape::guide
