/*
 * Builds the walkthrough as one HTML string in the language of the texts passed in. The page head
 * and the playing tips are fixed templates here, while codes, clues and step wording are drawn
 * from the step table, the lock table, the hints and the route at the time of the call.
 * walkthroughPage appends the sections from top to bottom, and its helpers return finished
 * fragments for it to join, so a list or table opened in one piece must be closed in the next.
 * Plain text goes through escaped before it meets markup; translated sentences that carry their
 * own tags are inserted as they are.
 */
#include "guide/walkthrough_page.h"

#include <algorithm>

#include "guide/hints.h"
#include "guide/route.h"
#include "scenes/lock_table.h"

namespace escape::guide {

namespace {

using platform::fillIn;
using platform::N_;
using platform::Texts;

// The head of the page; {1} is the page's language, {2} its title.
constexpr std::string_view kHead = R"html(<!DOCTYPE html>
<html lang="{1}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{2}</title>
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
)html";

// How to play, which no step tells: one item of the list each.
constexpr std::string_view kHowToPlay[] = {
    N_("Turn between the six rooms with the arrows. From the <span class=\"room\">Entrance hall</span> the right "
       "arrow leads to the <span class=\"room\">Living room</span>, then the <span class=\"room\">Kitchen</span>, "
       "the <span class=\"room\">Study</span>, the <span class=\"room\">Workshop</span> and the "
       "<span class=\"room\">Attic</span>; the left arrow goes back one room. The up arrow in the Living room "
       "jumps straight to the Study."),
    N_("Click a piece of furniture to look at it close up. The down arrow takes you back to the room."),
    N_("Click a loose object lying in a room, or an object shown in a close-up, to put it in your bar."),
    N_("Press an object in the bar: some objects open in a large view where you can look at them "
       "(and work on them); the others stick to your finger, and you let go of them where you want to use "
       "them. To use one object on another, first open the second one's large view, then drag the first "
       "one onto it. Close the large view with its close button."),
    N_("Locks: click the lock to see its dials, then click each dial to step it on. Number dials start at 0; "
       "one click makes it 1, two clicks 2, and so on. Picture dials start at the first picture of the list "
       "below."),
};

// Replaces the three characters that would start a tag or an entity, so "a < b & c" becomes "a
// &lt; b &amp; c". Working byte by byte is fine for UTF-8, where these ASCII values do not occur
// inside longer characters. Quotes pass through, so the result suits element text, not attribute
// values. Call it once per text: a second pass would turn "&lt;" into "&amp;lt;".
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
std::string line(const Step& step, const Texts& t) {
    // A lock step gets its sentence from its place, code and clue, and returns before the hint
    // text is consulted. The template holds live tags, so its arguments are escaped and the
    // template is not.
    if (!step.lock.empty()) {
        return fillIn(t.tr(N_("Click the {1} and set <span class=\"code\">{2}</span> (the clue: {3}).")),
                      {escaped(t.tr(zoneName(step.view, step.zone))), escaped(codeText(step, t)),
                       escaped(lowerFirst(t.tr(step.clue)))});
    }
    // Index 2 is the third and most exact hint. It is escaped before the wrapping below, which
    // adds real <i> tags that must survive.
    std::string text = escaped(tiersFor(step, t)[2]);
    if (!step.examine.empty()) text = fillIn(t.tr(N_("<i>In the bar</i>: {1}")), {text});
    // The full stop is added here, so the hint texts must come without one; clueRule also sets
    // them in the middle of a sentence.
    return text + ".";
}

// What the page says of clues and locks, naming the locks that open before their clue
// is found: those whose steps need something the lock's own preconditions do not bring.
std::string clueRule(const Texts& t) {
    std::string exceptions;
    for (const Step& s : steps()) {
        const scenes::LockRow* lock = scenes::lockBySymbol(s.lock);
        // Steps without a row in the lock table have no clue rule to check.
        if (!lock) continue;
        // What the lock's preconditions bring with them: the steps that set them, and
        // everything those steps need in turn.
        WorldBits brought;
        // Work list for following needs backwards. If a lock requires A, and the step that sets A
        // needs B, then brought ends up holding A and B.
        std::vector<state::FieldRef> open(lock->preconditions.begin(), lock->preconditions.end());
        while (!open.empty()) {
            state::FieldRef f = open.back();
            open.pop_back();
            // Each field is expanded once, which also ends the loop should needs ever form a
            // circle.
            if (brought.test(f.index())) continue;
            brought.set(f.index());
            // A field that no step sets still counts as brought, but leads no further.
            if (const Step* by = planner().producer(static_cast<int>(f.index())))
                open.insert(open.end(), by->needs.begin(), by->needs.end());
        }
        // With A and B brought, a step needing A and C is beyond its lock because of C, and the
        // lock is listed as an exception. A step with no needs gives false and is not listed.
        bool beyondLock = std::any_of(s.needs.begin(), s.needs.end(),
                                      [&](state::FieldRef n) { return !brought.test(n.index()); });
        if (!beyondLock) continue;
        std::string opensWhen;
        for (state::FieldRef pre : lock->preconditions) {
            const Step* by = planner().producer(static_cast<int>(pre.index()));
            std::string what = by ? lowerFirst(t.tr(by->exact)) : std::string();
            // Two preconditions set by the same step would give the same words twice, so a text
            // already contained in the phrase is skipped. Further ones nest: "a and b", then "a
            // and b and c".
            if (!what.empty() && opensWhen.find(what) == std::string::npos)
                opensWhen = opensWhen.empty() ? what : fillIn(t.tr(N_("{1} and {2}")), {opensWhen, what});
        }
        const std::string zone = escaped(t.tr(zoneName(s.view, s.zone)));
        const std::string room = escaped(t.tr(roomName(s.view)));
        // The pieces are escaped as they go in, so exceptions is ready HTML and must not be
        // escaped again below.
        exceptions += std::string(exceptions.empty() ? "" : "; ") +
                      (opensWhen.empty()
                           ? fillIn(t.tr(N_("the {1} in the {2} opens whenever its dials show the code, even before "
                                            "you have found its clue")),
                                    {zone, room})
                           : fillIn(t.tr(N_("the {1} in the {2}, which opens as soon as you {3}, even before you "
                                            "have found its clue")),
                                    {zone, room, escaped(opensWhen)}));
    }
    std::string rule =
        "  <li>" +
        (exceptions.empty()
             ? std::string(t.tr(N_("A lock opens only once you have seen its clue somewhere in the house.")))
             : fillIn(t.tr(N_("A lock opens only once you have seen its clue somewhere in the house, except {1}.")),
                      {exceptions}));
    // Also closes the list that walkthroughPage opened for the playing tips, so this item has to
    // come last in it.
    return rule + "</li>\n</ul>\n";
}

// The steps in sections, one for each stay in a room; a step done in the bar is told
// where the player stands.
std::string roomByRoom(const std::vector<const Step*>& route, const Texts& t) {
    std::string out;
    std::string_view room;
    int section = 0;
    for (const Step* s : route) {
        // A step done in an examine view stays in the current section whatever its view says,
        // unless it is the very first, which needs a heading to stand under. Coming back to a room
        // starts a new section: Kitchen, Study, Kitchen makes three.
        if (section == 0 || (s->examine.empty() && s->view != room)) {
            if (section > 0) out += "</ol>\n";
            room = s->view;
            out += "\n<h3>" + std::to_string(++section) + ". " + escaped(t.tr(roomName(room))) + "</h3>\n<ol>\n";
        }
        out += "  <li>" + line(*s, t) + "</li>\n";
    }
    // An empty route has opened no list, so nothing is closed and the result is empty.
    if (section > 0) out += "</ol>\n";
    return out;
}

}  // namespace

std::string walkthroughPage(const Texts& t) {
    // Returns a std::string so that the chains of + below, which begin with a literal, can join
    // it.
    auto tr = [&t](std::string_view english) { return std::string(t.tr(english)); };
    std::string out = fillIn(kHead, {t.code(), escaped(tr(N_("House Escape — Walkthrough")))});
    out += "<h1>" + escaped(tr(N_("House Escape — Walkthrough"))) + "</h1>\n<p class=\"small\">" +
           tr(N_("The complete solution: first the way out, the steps the Hint button leads you through in the "
                 "same order, then the rest of the house, so that every lock is opened and every item is used.")) +
           "</p>\n\n<h2>" + escaped(tr(N_("How to play"))) + "</h2>\n<ul>\n";
    // The tips contain span tags and go out unescaped, so their translations must be valid HTML
    // too.
    for (std::string_view item : kHowToPlay) out += "  <li>" + tr(item) + "</li>\n";
    out += clueRule(t);
    out += "\n<h3>" + escaped(tr(N_("The pictures on the picture locks, in dial order"))) + "</h3>\n<table>\n  <tr>";
    // Pictures count from 1 and the first empty name ends the list. The row of names below runs
    // over the same range, which keeps each number above its picture.
    for (int p = 1; !pictureName(p).empty(); ++p) out += "<th>" + std::to_string(p) + "</th>";
    out += "</tr>\n  <tr>";
    for (int p = 1; !pictureName(p).empty(); ++p) out += "<td>" + escaped(tr(pictureName(p))) + "</td>";
    // The dial begins at picture 1, so picture 10 takes 9 clicks. The examples are written out by
    // hand and must be changed if the order of the pictures changes.
    out += "</tr>\n</table>\n<p class=\"small\">" +
           tr(N_("A dial starts on the star. To set the house, click it 9 times; the sun, 3 times; and so on "
                 "(clicks = picture number − 1).")) +
           "</p>\n";

    out += "\n<h2>" + escaped(tr(N_("All the codes at a glance"))) + "</h2>\n<table>\n  <tr><th>" +
           escaped(tr(N_("Where"))) + "</th><th>" + escaped(tr(N_("Code"))) + "</th><th>" +
           escaped(tr(N_("Where the clue is"))) + "</th></tr>\n";
    // Rows follow the order of the step table, not the route, and include locks that the way out
    // does not need.
    for (const Step& s : steps()) {
        if (s.lock.empty()) continue;
        out += "  <tr><td>" + escaped(tr(roomName(s.view))) + ", " + escaped(tr(zoneName(s.view, s.zone))) +
               "</td><td class=\"code\">" + escaped(codeText(s, t)) + "</td><td>" + escaped(tr(s.clue)) +
               "</td></tr>\n";
    }
    out += "</table>\n";

    out += "\n<h2>" + escaped(tr(N_("The way out"))) + "</h2>\n<p class=\"small\">" +
           tr(N_("The steps the Hint button leads you through, in its order. Steps marked <i>In the bar</i> are "
                 "done in the large view of an object in your bar, wherever you stand.")) +
           "</p>\n";
    out += roomByRoom(route().wayOut, t);
    out += "\n<h2>" + escaped(tr(N_("The rest of the house"))) + "</h2>\n<p class=\"small\">" +
           tr(N_("Everything else the house holds. None of it is needed to get out: do it before you open the "
                 "front door, which ends the game.")) +
           "</p>\n";
    // Section numbers start again at 1 here, since roomByRoom counts afresh on each call.
    out += roomByRoom(route().rest, t);
    out += "\n</body>\n</html>\n";
    return out;
}

// English and an empty code share the plain name; "de" gives "walkthrough.de.html". The code goes
// into the name unchanged.
std::string walkthroughFileName(const std::string& code) {
    return code == "en" || code.empty() ? "walkthrough.html" : "walkthrough." + code + ".html";
}

}  // namespace escape::guide
