// Checks the code's expectations against a loaded library: the symbols, frames, labels
// and children the game names, and the clips it reaches by path, which must be there on
// the frame they are used and, when the player clicks them, show something to press.
#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/art.h"

namespace escape::platform {

namespace {

std::string inQuotes(std::string_view s) { return quotedName(s); }

LoadResult failed(std::string message) { return LoadResult{false, std::move(message)}; }

std::string named(const Symbol& s) { return (s.source.empty() ? "" : s.source + ": ") + "symbol " + inQuotes(s.name); }

// Checks of the clips the code reaches by path, with what was learnt of each symbol kept.
class PathCheck {
public:
    PathCheck(const ArtLibrary& library, std::vector<std::string>& problems) : library_(library), problems_(problems) {}

    void check(const Symbol& holder, const PathExpectation& p) {
        std::vector<const Symbol*> at = {&holder};
        std::vector<Placed> found, placed;  // the last step's placements; every step's
        std::string_view rest = p.path;
        std::size_t walked = 0;
        for (bool first = true; !rest.empty(); first = false) {
            auto dot = rest.find('.');
            std::string_view step = rest.substr(0, dot);
            walked += step.size() + (first ? 0 : 1);
            rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
            found.clear();
            for (const Symbol* s : at) {
                for (const ChildPlacement& c : s->children) {
                    if (c.name == step && (!first || p.frame == 0 || c.span.holds(p.frame))) found.emplace_back(s, &c);
                }
            }
            if (found.empty()) {
                problems_.push_back(named(holder) + " has no child " + inQuotes(p.path.substr(0, walked)) +
                                    (first && p.frame ? " on frame " + std::to_string(p.frame) : std::string{}));
                return;
            }
            placed.insert(placed.end(), found.begin(), found.end());
            at.clear();
            for (const auto& [parent, c] : found) {
                if (const Symbol* kid = c->textField ? nullptr : library_.find(c->symbol)) at.push_back(kid);
            }
            if (!rest.empty() && at.empty()) {
                problems_.push_back(named(holder) + ": " + inQuotes(p.path.substr(0, walked)) + " is a text field");
                return;
            }
        }
        if (!p.reacts) return;
        const std::string clicked = holder.name + "." + p.path;
        // Whatever holds the clip on the way down must show it too: see checkHolders().
        for (const auto& [parent, c] : placed) clicked_.emplace(parent, clicked);
        for (const auto& [parent, c] : found) {
            mustShow(*parent, *c, clicked, p.shownByCode);
            if (!c->textField && !showsSomething(library_.find(c->symbol))) {
                problems_.push_back(where(*parent, *c) + " (" + inQuotes(c->symbol) + ") shows nothing to point at: " +
                                    "give it a shape, a \"hitOnly\" one for an invisible area");
            }
        }
    }

    // Every placement of a symbol that holds a clicked clip, however far up, must show it.
    void checkHolders() {
        std::unordered_map<std::string_view, std::vector<Placed>> placementsOf;
        for (const auto& [name, s] : library_.symbols()) {
            for (const ChildPlacement& c : s.children) {
                if (!c.textField) placementsOf[c.symbol].emplace_back(&s, &c);
            }
        }
        std::vector<const Symbol*> todo;
        for (const auto& [s, clicked] : clicked_) todo.push_back(s);
        while (!todo.empty()) {
            const Symbol* s = todo.back();
            todo.pop_back();
            const std::string clicked = clicked_.at(s);
            for (const auto& [parent, c] : placementsOf[s->name]) {
                mustShow(*parent, *c, clicked, false);
                if (clicked_.emplace(parent, clicked).second) todo.push_back(parent);
            }
        }
    }

private:
    using Placed = std::pair<const Symbol*, const ChildPlacement*>;

    // A clicked clip, or a placement it is seen through, must start visible (unless the
    // code shows it when it is wanted) at a scale above zero: else nothing is there to press.
    void mustShow(const Symbol& parent, const ChildPlacement& c, const std::string& clicked, bool codeShowsIt) {
        const std::string why = ", but it shows " + inQuotes(clicked) + ", which is clicked";
        if (!c.visible && !codeShowsIt) problems_.push_back(where(parent, c) + " starts hidden" + why + ": leave out \"visible\": false");
        for (const ChildKey& k : c.keys) {
            if (k.scaleX > 0 && k.scaleY > 0) continue;
            problems_.push_back(where(parent, c) + " has a scale of " + number(std::min(k.scaleX, k.scaleY)) + " on frame " +
                                std::to_string(k.frame) + why + ": it must be above 0");
            break;
        }
    }

    static std::string where(const Symbol& parent, const ChildPlacement& c) {
        return (c.source.empty() ? "" : c.source + ": ") + "symbol " + inQuotes(parent.name) + ": child " + inQuotes(c.name);
    }

    static std::string number(float v) {
        std::ostringstream text;
        text << v;
        return text.str();
    }

    // Any drawing, or any child with one: something the pointer can find on some frame.
    // The loader keeps nesting shallow, so the recursion is bounded.
    bool showsSomething(const Symbol* s) {
        if (!s) return false;
        if (auto known = shows_.find(s); known != shows_.end()) return known->second;
        bool shows = !s->shapes.empty();
        shows_[s] = shows;
        for (std::size_t i = 0; !shows && i < s->children.size(); ++i) {
            const ChildPlacement& c = s->children[i];
            shows = c.textField || showsSomething(library_.find(c.symbol));
        }
        return shows_[s] = shows;
    }

    const ArtLibrary& library_;
    std::vector<std::string>& problems_;
    std::unordered_map<const Symbol*, bool> shows_;
    std::unordered_map<const Symbol*, std::string> clicked_;  // symbols holding a clicked clip, and which
};

}  // namespace

namespace {

// `holder` draws a clip of `wanted` on `frame` (0: any), itself or deeper down. Symbols
// already looked into are not entered again, so a library that nests a symbol in itself
// ends the search.
bool draws(const ArtLibrary& library, const Symbol& holder, const std::string& wanted, int frame,
           std::vector<const Symbol*>& seen) {
    if (std::find(seen.begin(), seen.end(), &holder) != seen.end()) return false;
    seen.push_back(&holder);
    for (const ChildPlacement& c : holder.children) {
        if (c.symbol.empty() || (frame > 0 && !c.span.holds(frame))) continue;
        if (c.symbol == wanted) return true;
        const Symbol* inner = library.find(c.symbol);
        if (inner && draws(library, *inner, wanted, 0, seen)) return true;
    }
    return false;
}

}  // namespace

LoadResult checkExpectations(const ArtLibrary& library, const std::vector<SymbolExpectation>& expectations) {
    std::vector<std::string> problems;
    PathCheck paths(library, problems);
    for (const SymbolExpectation& e : expectations) {
        const Symbol* s = library.find(e.symbol);
        if (!s) {
            problems.push_back("the art library has no symbol " + inQuotes(e.symbol));
            continue;
        }
        if (s->frames < e.minFrames) {
            problems.push_back(named(*s) + " has " + std::to_string(s->frames) + " frames, the game needs " +
                               std::to_string(e.minFrames));
        }
        for (const std::string& label : e.labels) {
            if (!s->frameOf(label)) problems.push_back(named(*s) + " has no label " + inQuotes(label));
        }
        for (const std::string& child : e.children) {
            bool found = std::any_of(s->children.begin(), s->children.end(),
                                     [&](const ChildPlacement& c) { return c.name == child; });
            if (!found) problems.push_back(named(*s) + " has no child " + inQuotes(child));
        }
        for (const PathExpectation& p : e.paths) paths.check(*s, p);
        for (const ShownSymbol& shown : e.shows) {
            std::vector<const Symbol*> seen;
            if (draws(library, *s, shown.symbol, shown.frame, seen)) continue;
            problems.push_back(named(*s) + " does not draw the picture " + inQuotes(shown.symbol) +
                               (shown.frame > 0 ? " on frame " + std::to_string(shown.frame) : std::string()) +
                               "; the player could not read the code without it");
        }
    }
    paths.checkHolders();
    if (problems.empty()) return LoadResult{true, {}};
    // One fault is often reported by several parts of the game: say it once.
    std::vector<std::string> unique;
    for (std::string& p : problems) {
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(std::move(p));
    }
    std::string all;
    for (const std::string& p : unique) all += (all.empty() ? "" : "\n") + p;
    return failed(all);
}

}  // namespace escape::platform
