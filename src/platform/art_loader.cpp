// Reads the art library from its JSON files (format: assets/FORMAT.md) and checks it.
//
// The loader never throws and never trusts a file: every field is type-checked, every
// frame number is checked against its symbol, and the first fault is reported with the
// file, the symbol and the part of it at fault, so an artist can fix it without a
// debugger. A library is only handed out whole: on any error `out` is left untouched.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/art.h"
#include "platform/picture_file.h"

namespace escape::platform {

namespace {

using nlohmann::json;

// Collects the parser's own message (with line and column) without exceptions.
class ParseErrorCatcher : public nlohmann::json_sax<json> {
public:
    // What parse_error leaves for the caller; it stays empty as long as no error was reported.
    std::string message;
    // The events for values that parse well return true, which tells the parser to read on.
    // Nothing is stored, since this pass runs for the sake of the message alone.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Called where the text stops being JSON. The message is trimmed in three steps, first the
    // library's prefix, then the quoted token, then the whole length, and the false at the end
    // stops the parse.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix: it means nothing to an artist.
        if (auto cut = message.find("] "); cut != std::string::npos) message.erase(0, cut + 2);
        // The parser quotes the token it stopped in whole, which for an unterminated text
        // is the rest of the file.
        constexpr std::string_view kLastRead = "last read: '";
        // A quoted token of 1000 bytes shrinks to at most 48 and "...", while the words around it
        // stay. When no closing quote is found, everything up to the end of the message counts as
        // the token.
        if (auto from = message.find(kLastRead); from != std::string::npos) {
            from += kLastRead.size();
            auto to = message.find("'", from);
            if (to == std::string::npos) to = message.size();
            if (to - from > kMaxQuotedLength) message.replace(from, to - from, shortenedText(message.substr(from, to - from)));
        }
        // The token may itself hold a quote, which ends the cut above too early, so the message as
        // a whole is held to 4 * 48 = 192 bytes plus "...".
        if (message.size() > 4 * kMaxQuotedLength) message = shortenedText(message, 4 * kMaxQuotedLength);
        return false;
    }
};

std::string inQuotes(std::string_view s) { return quotedName(s); }

// Where a fault lies, for messages: `file: symbol "X": child "y"`.
struct Where {
    // The name of the file or document, which messages begin with; set once per parser.
    std::string source;
    // Empty until the symbol's name has been read; up to then `part` carries its number instead.
    std::string symbol;
    // The piece being read, such as `label "open"`; empty when a fault concerns the symbol as a
    // whole.
    std::string part;
    std::string str() const {
        std::string s = source;
        if (!symbol.empty()) s += ": symbol " + inQuotes(symbol);
        if (!part.empty()) s += ": " + part;
        return s;
    }
};

// Turns one parsed JSON document, or one extension, into symbols. The parse methods move `at_`
// along as they descend, and the first to meet a fault calls fail, which writes `error_` and
// returns false; callers pass that false straight up. After a failure the symbols built so far may
// be half filled and are to be dropped.
class DocumentParser {
public:
    explicit DocumentParser(std::string source) { at_.source = std::move(source); }

    const std::string& error() const { return error_; }

    // Appends the document's symbols to `out` and copies its additions to `extends` unread,
    // because the symbols they add to may stand in a file not parsed yet. A document may hold
    // additions alone, but one with neither list is refused. With a null `extends` the additions
    // are passed over.
    bool parseDocument(const json& doc, std::vector<Symbol>& out, std::vector<json>* extends = nullptr) {
        if (!doc.is_object()) return fail("the document must be an object with a \"symbols\" list");
        if (!onlyKeys(doc, {"symbols", "extends", "note"})) return false;
        if (auto ext = doc.find("extends"); ext != doc.end()) {
            if (!ext->is_array()) return fail("\"extends\" must be a list of additions to symbols");
            for (const json& e : *ext) {
                if (extends) extends->push_back(e);
            }
        }
        auto it = doc.find("symbols");
        if (it == doc.end()) {
            if (doc.contains("extends")) return true;
            return fail("missing required field \"symbols\"");
        }
        if (!it->is_array()) return fail("\"symbols\" must be a list of symbols");
        int index = 0;
        for (const json& js : *it) {
            ++index;
            Symbol s;
            if (!parseSymbol(js, index, s)) return false;
            out.push_back(std::move(s));
        }
        return true;
    }

    // An addition to a symbol defined elsewhere: more shapes and children on its frames,
    // drawn above its own. Lets each part of the game keep its art in a file of its own.
    bool parseExtension(const json& js, int index, std::map<std::string, Symbol*>& targets) {
        // The symbol's name is not known yet, so faults up to the look-up are placed by the
        // extension's number.
        at_.symbol.clear();
        at_.part = "extension #" + std::to_string(index);
        if (!js.is_object()) return fail("an extension must be an object");
        std::string name;
        if (!getString(js, "symbol", name, true)) return false;
        if (!onlyKeys(js, {"symbol", "shapes", "children", "note"})) return false;
        auto target = targets.find(name);
        if (target == targets.end()) return fail("extends unknown symbol " + inQuotes(name));
        // Additions go straight into the staged symbol, so its frame count is the one their spans
        // are checked against.
        Symbol& s = *target->second;
        at_.symbol = name;
        at_.part.clear();
        if (!parseDrawing(js, s)) return false;
        at_.part.clear();
        // The names are checked over the whole symbol again, since a child added here may clash
        // with one from the symbol's own file or from an earlier addition.
        return checkChildNames(s);
    }

    // The shapes and children of `js`, appended to those `s` already has.
    bool parseDrawing(const json& js, Symbol& s) {
        if (auto it = js.find("shapes"); it != js.end()) {
            if (!it->is_array()) return fail("\"shapes\" must be a list");
            // Numbering goes on from the shapes already there: when the symbol has three, the
            // first one added by an extension is reported as shape #4. Children are numbered on in
            // the same way.
            int n = static_cast<int>(s.shapes.size());
            for (const json& jshape : *it) {
                Shape shape;
                if (!parseShape(jshape, ++n, s.frames, shape)) return false;
                s.shapes.push_back(std::move(shape));
            }
        }
        if (auto it = js.find("children"); it != js.end()) {
            if (!it->is_array()) return fail("\"children\" must be a list");
            int n = static_cast<int>(s.children.size());
            for (const json& jchild : *it) {
                ChildPlacement child;
                if (!parseChild(jchild, ++n, s.frames, child)) return false;
                s.children.push_back(std::move(child));
            }
        }
        return true;
    }

private:
    // Kept pointing at the piece being read; it becomes the start of a fault's message.
    Where at_;
    std::string error_;

    // Builds the message from where `at_` points at this moment, so `at_` must be brought up to
    // date before a check, not after it. It returns false so that a check can report and leave in
    // one statement.
    bool fail(const std::string& what) {
        error_ = at_.str() + ": " + what;
        return false;
    }

    // Refuses a field outside the list instead of ignoring it, so a misspelt "strokewidth" is
    // reported rather than silently leaving the default in force.
    bool onlyKeys(const json& obj, std::initializer_list<const char*> allowed) {
        for (const auto& item : obj.items()) {
            // A named copy, not a structured binding: every compiler the game is built
            // with lets a lambda capture it.
            const std::string& key = item.key();
            bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
            if (!known) {
                std::string list;
                for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
                return fail("unknown field " + inQuotes(key) + " (expected one of: " + list + ")");
            }
        }
        return true;
    }

    // Shows the pattern the getters share: an absent optional field returns true and leaves `out`
    // alone, so the default already in the structure stands, while a present field of the wrong
    // type is a fault even when optional. A number written 3.0 is refused here, because the parser
    // reads it as a float.
    bool getInt(const json& obj, const char* key, int& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? fail("missing required field " + inQuotes(key)) : true;
        if (!it->is_number_integer()) return fail("field " + inQuotes(key) + " must be a whole number");
        auto v = it->get<long long>();
        if (v < -1000000 || v > 1000000) return fail("field " + inQuotes(key) + " is out of range");
        out = static_cast<int>(v);
        return true;
    }

    // Accepts whole and fractional numbers alike. The range is tested on the double, before it is
    // narrowed to float, and both -1000000 and 1000000 still pass.
    bool getFloat(const json& obj, const char* key, float& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? fail("missing required field " + inQuotes(key)) : true;
        if (!it->is_number()) return fail("field " + inQuotes(key) + " must be a number");
        double v = it->get<double>();
        if (!std::isfinite(v) || std::abs(v) > 1e6) return fail("field " + inQuotes(key) + " is out of range");
        out = static_cast<float>(v);
        return true;
    }

    // Takes true and false alone; 0, 1 or the text "true" is a fault.
    bool getBool(const json& obj, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return fail("field " + inQuotes(key) + " must be true or false");
        out = it->get<bool>();
        return true;
    }

    // `required` asks for the field to be there, not for it to hold text: an empty string passes,
    // and callers that cannot use one test for it themselves.
    bool getString(const json& obj, const char* key, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? fail("missing required field " + inQuotes(key)) : true;
        if (!it->is_string()) return fail("field " + inQuotes(key) + " must be a text");
        out = it->get<std::string>();
        return true;
    }

    // An absent field leaves the optional empty, which means no fill or no outline for a shape,
    // and the default colour for a text field.
    bool getColor(const json& obj, const char* key, std::optional<Color>& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_string()) return fail("field " + inQuotes(key) + " must be a colour text like \"#rrggbb\"");
        Color c;
        if (!parseColor(it->get<std::string>(), c)) {
            return fail("bad colour " + inQuotes(it->get<std::string>()) + " in " + inQuotes(key) +
                        " (use \"#rrggbb\" or \"#rrggbbaa\")");
        }
        out = c;
        return true;
    }

    // An empty "align" counts as absent, so the alignment already in `out` stays.
    bool getAlign(const json& obj, TextAlign& out) {
        std::string a;
        if (!getString(obj, "align", a, false)) return false;
        if (a.empty()) return true;
        if (a == "left") out = TextAlign::Left;
        else if (a == "center") out = TextAlign::Center;
        else if (a == "right") out = TextAlign::Right;
        else return fail("unknown align " + inQuotes(a) + " (expected left, center or right)");
        return true;
    }

    // "span": N or [first, last]; absent means every frame of the symbol.
    bool getSpan(const json& obj, int frames, FrameSpan& out) {
        out = FrameSpan{1, frames};
        auto it = obj.find("span");
        if (it == obj.end()) return true;
        if (it->is_number_integer()) {
            // The number is clamped while still 64 bits wide. Cast directly to a 32-bit int,
            // 4294967297 would turn into frame 1 and pass; clamped, it becomes 1000001, which is
            // above the largest frame count of 100000 and is refused below. The lower bound of -1
            // fails the same test.
            out.first = out.last = static_cast<int>(std::clamp<long long>(it->get<long long>(), -1, 1000001));
        } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() && (*it)[1].is_number_integer()) {
            out.first = static_cast<int>(std::clamp<long long>((*it)[0].get<long long>(), -1, 1000001));
            out.last = static_cast<int>(std::clamp<long long>((*it)[1].get<long long>(), -1, 1000001));
        } else {
            return fail("\"span\" must be a frame number or [first, last]");
        }
        // One test covers a frame below 1, a frame past the end and a reversed pair such as [5,
        // 3]. A single number N arrives here as the span [N, N].
        if (out.first < 1 || out.last > frames || out.first > out.last) {
            return fail("span [" + std::to_string(out.first) + ", " + std::to_string(out.last) +
                        "] lies outside the frames 1.." + std::to_string(frames));
        }
        return true;
    }

    // "describe": a text for every frame, or [{"span": ..., "text": ...}, ...] for frames
    // that show different things (a piece of furniture in its view and as its close-up).
    bool parseDescribe(const json& js, Symbol& s) {
        // An absent field and a plain text both go through getString, which leaves or fills
        // `describe`; a list fills `describeOn` instead and leaves `describe` empty.
        auto it = js.find("describe");
        if (it == js.end() || it->is_string()) return getString(js, "describe", s.describe, false);
        if (!it->is_array()) return fail("\"describe\" must be a text or a list of {\"span\", \"text\"}");
        for (const json& entry : *it) {
            at_.part = "describe #" + std::to_string(s.describeOn.size() + 1);
            if (!entry.is_object()) return fail("each entry must be an object {\"span\", \"text\"}");
            if (!onlyKeys(entry, {"span", "text", "note"})) return false;
            Symbol::FrameDescription d;
            if (!entry.contains("span")) return fail("missing required field \"span\"");
            if (!getSpan(entry, s.frames, d.span) || !getString(entry, "text", d.text, true)) return false;
            if (d.text.empty()) return fail("\"text\" must not be empty");
            for (const Symbol::FrameDescription& other : s.describeOn) {
                // Two inclusive spans share a frame when each starts no later than the other ends:
                // [1, 5] and [5, 8] meet on frame 5, [1, 5] and [6, 8] do not. Because overlaps
                // are refused, describeAt may take the first entry that fits, whatever their
                // order.
                if (d.span.first <= other.span.last && other.span.first <= d.span.last) {
                    return fail("its span overlaps an earlier one: a frame has one description");
                }
            }
            s.describeOn.push_back(std::move(d));
        }
        at_.part.clear();
        return true;
    }

    // Reads one symbol definition into a fresh `s`. The order matters: the name comes first so
    // that later messages can give it, and the frame count comes before descriptions, labels,
    // stops and drawing, since their frame numbers are checked against it.
    bool parseSymbol(const json& js, int index, Symbol& s) {
        at_.symbol.clear();
        at_.part = "symbol #" + std::to_string(index);
        if (!js.is_object()) return fail("a symbol must be an object");
        if (!getString(js, "name", s.name, true)) return false;
        if (s.name.empty()) return fail("\"name\" must not be empty");
        s.source = at_.source;
        at_.symbol = s.name;
        at_.part.clear();
        if (!onlyKeys(js, {"name", "frames", "labels", "stops", "autoplay", "shapes", "children", "note", "describe"}))
            return false;
        if (!getInt(js, "frames", s.frames, false)) return false;
        // With at least one frame, the default span 1..frames is a valid one; the upper limit
        // keeps frame numbers well inside an int.
        if (s.frames < 1 || s.frames > 100000) return fail("\"frames\" must be between 1 and 100000");
        if (!parseDescribe(js, s)) return false;
        if (!getBool(js, "autoplay", s.autoplay)) return false;

        if (auto it = js.find("labels"); it != js.end()) {
            if (!it->is_object()) return fail("\"labels\" must be an object of label: frame");
            // The labels by frame, the reverse of `labels`, kept just for this check: two labels
            // on one frame would leave labelAt to pick the one that sorts first.
            std::map<int, std::string> byFrame;
            for (const auto& [label, frame] : it->items()) {
                at_.part = "label " + inQuotes(label);
                if (label.empty()) return fail("a label must not be empty");
                if (!frame.is_number_integer()) return fail("the frame must be a whole number");
                long long f = frame.get<long long>();
                // Tested as a long long, so the cast to int below cannot change the number.
                if (f < 1 || f > s.frames) {
                    return fail("frame " + std::to_string(f) + " lies outside the frames 1.." + std::to_string(s.frames));
                }
                int fi = static_cast<int>(f);
                if (auto other = byFrame.find(fi); other != byFrame.end()) {
                    return fail("frame " + std::to_string(fi) + " already has the label " + inQuotes(other->second));
                }
                byFrame[fi] = label;
                s.labels[label] = fi;
            }
            at_.part.clear();
        }

        if (auto it = js.find("stops"); it != js.end()) {
            if (!it->is_array()) return fail("\"stops\" must be a list of frame numbers");
            // A frame listed twice is kept twice and does no harm, as stopsOn asks just whether
            // the frame is in the list.
            for (const json& f : *it) {
                if (!f.is_number_integer()) return fail("\"stops\" must hold whole numbers");
                long long v = f.get<long long>();
                if (v < 1 || v > s.frames) {
                    return fail("stop frame " + std::to_string(v) + " lies outside the frames 1.." +
                                std::to_string(s.frames));
                }
                s.stops.push_back(static_cast<int>(v));
            }
        }

        if (!parseDrawing(js, s)) return false;
        at_.part.clear();
        // Names are checked last, when the symbol's own list of children is complete.
        return checkChildNames(s);
    }

    // Reads one shape in a fixed order: its kind, the fields allowed for that kind, the span, then
    // the geometry and the paint. Fields of another kind are refused, so a "radius" on a plain
    // rect is an error and not a setting without effect.
    bool parseShape(const json& js, int index, int frames, Shape& shape) {
        at_.part = "shape #" + std::to_string(index);
        if (!js.is_object()) return fail("a shape must be an object");
        std::string type;
        if (!getString(js, "type", type, true)) return false;
        // From here on messages read like `shape #2 (rect)`. The type is shortened because it is
        // still unchecked text from the file and may be of any length.
        at_.part += " (" + shortenedText(type) + ")";
        static const std::map<std::string, ShapeKind> kinds = {
            {"rect", ShapeKind::Rect},       {"roundrect", ShapeKind::RoundRect}, {"ellipse", ShapeKind::Ellipse},
            {"polygon", ShapeKind::Polygon}, {"line", ShapeKind::Line},           {"text", ShapeKind::Text},
            {"picture", ShapeKind::Picture}};
        auto kind = kinds.find(type);
        if (kind == kinds.end()) {
            return fail("unknown shape type " + inQuotes(type) +
                        " (expected rect, roundrect, ellipse, polygon, line, text or picture)");
        }
        shape.kind = kind->second;
        switch (shape.kind) {
        case ShapeKind::Rect:
        case ShapeKind::Ellipse:
            if (!onlyKeys(js, {"type", "span", "x", "y", "w", "h", "fill", "stroke", "strokeWidth", "hitOnly", "note"}))
                return false;
            break;
        case ShapeKind::RoundRect:
            if (!onlyKeys(js, {"type", "span", "x", "y", "w", "h", "radius", "fill", "stroke", "strokeWidth",
                               "hitOnly", "note"}))
                return false;
            break;
        case ShapeKind::Polygon:
        case ShapeKind::Line:
            if (!onlyKeys(js, {"type", "span", "points", "fill", "stroke", "strokeWidth", "hitOnly", "note"}))
                return false;
            break;
        case ShapeKind::Text:
            if (!onlyKeys(js, {"type", "span", "x", "y", "w", "h", "text", "size", "color", "align", "bold", "grows", "note"}))
                return false;
            break;
        case ShapeKind::Picture:
            if (!onlyKeys(js, {"type", "span", "file", "x", "y", "w", "h", "alpha", "note"})) return false;
            break;
        }
        if (!getSpan(js, frames, shape.span)) return false;
        // Pictures leave here because their width and height may be missing, while the other boxed
        // kinds must give both.
        if (shape.kind == ShapeKind::Picture) return parsePicture(js, shape);
        if (!getBool(js, "hitOnly", shape.hitOnly)) return false;

        if (shape.kind == ShapeKind::Polygon || shape.kind == ShapeKind::Line) {
            auto it = js.find("points");
            if (it == js.end()) return fail("missing required field \"points\"");
            if (!it->is_array()) return fail("\"points\" must be a list of [x, y] pairs");
            for (const json& p : *it) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                    return fail("\"points\" must be a list of [x, y] pairs");
                }
                double px = p[0].get<double>(), py = p[1].get<double>();
                if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > 1e6 || std::abs(py) > 1e6) {
                    return fail("a point is out of range");
                }
                shape.points.push_back({static_cast<float>(px), static_cast<float>(py)});
            }
            // A polygon needs three corners to enclose an area, and a line needs two ends. The
            // points may repeat or lie on one straight line; just their number is checked.
            std::size_t need = shape.kind == ShapeKind::Polygon ? 3 : 2;
            if (shape.points.size() < need) {
                return fail("needs at least " + std::to_string(need) + " points, has " +
                            std::to_string(shape.points.size()));
            }
        } else {
            if (!getFloat(js, "x", shape.box.x, true) || !getFloat(js, "y", shape.box.y, true) ||
                !getFloat(js, "w", shape.box.w, true) || !getFloat(js, "h", shape.box.h, true)) {
                return false;
            }
            if (shape.box.w <= 0 || shape.box.h <= 0) return fail("\"w\" and \"h\" must be above 0");
        }

        if (shape.kind == ShapeKind::Text) {
            if (!getString(js, "text", shape.text, true)) return false;
            if (!getFloat(js, "size", shape.fontSize, false)) return false;
            if (shape.fontSize <= 0 || shape.fontSize > 400) return fail("\"size\" must be between 0 and 400");
            // The colour of a text is kept in `fill`. Unlike the drawn kinds below, a text that
            // names no colour is accepted.
            if (!getColor(js, "color", shape.fill)) return false;
            if (!getAlign(js, shape.align)) return false;
            if (!getBool(js, "bold", shape.bold)) return false;
            if (!getBool(js, "grows", shape.grows)) return false;
            return true;
        }

        if (shape.kind == ShapeKind::RoundRect) {
            // Without a "radius" the corners get 8, in place of the structure's 0; an explicit 0
            // is accepted and gives square corners.
            shape.radius = 8;
            if (!getFloat(js, "radius", shape.radius, false)) return false;
            if (shape.radius < 0) return fail("\"radius\" must not be negative");
        }
        if (!getColor(js, "fill", shape.fill) || !getColor(js, "stroke", shape.stroke)) return false;
        if (!getFloat(js, "strokeWidth", shape.strokeWidth, false)) return false;
        if (shape.strokeWidth <= 0) return fail("\"strokeWidth\" must be above 0");
        if (shape.kind == ShapeKind::Line && shape.fill) return fail("a line has no fill; give \"stroke\"");
        // An invisible area may go without paint, but it has to say so; otherwise a forgotten
        // colour would go unnoticed until someone missed the shape on screen.
        if (!shape.hitOnly && !shape.fill && !shape.stroke) {
            return fail("draws nothing: give \"fill\" or \"stroke\", or mark it \"hitOnly\"");
        }
        return true;
    }

    // A picture is placed by its top-left corner. Without "w" and "h" it keeps its natural
    // size, with one of them the other follows in proportion; a box side of 0 stands for
    // "from the file" until checkPictures has read the file's header. Only the name is
    // checked here: the file is looked at once every document is read.
    bool parsePicture(const json& js, Shape& shape) {
        // Built as a mutable object and handed to the shape at the end, where it becomes shared
        // and const. Its path and pixel size stay unset until checkPictures puts a completed copy
        // in its place.
        auto picture = std::make_shared<Picture>();
        if (!getString(js, "file", picture->file, true)) return false;
        picture->symbol = at_.symbol;
        picture->source = at_.source;
        std::string named = "picture " + inQuotes(picture->file);
        std::filesystem::path asGiven(picture->file);
        if (picture->file.empty() || picture->file.find('\0') != std::string::npos) {
            return fail("\"file\" must name a picture file of the art folder");
        }
        // The art folder is all a library may read: a shared library of art must not make
        // the game open files elsewhere on the player's machine.
        if (asGiven.has_root_path()) return fail(named + " is an absolute path; name it relative to the art folder");
        // Normalised as text, without touching the disk: "images/../hall.png" becomes "hall.png"
        // and stays inside, while "a/../../hall.png" becomes "../hall.png" and is refused. A name
        // that folds up to "." is the folder itself. Links are followed later, in checkPictures.
        std::filesystem::path normal = asGiven.lexically_normal();
        if (normal.empty() || *normal.begin() == ".." || normal == ".") {
            return fail(named + " leaves the art folder; name a file inside it");
        }
        // Stored in normal form with forward slashes, so "./hall.png" and "hall.png" end up as one
        // name.
        picture->file = normal.generic_string();
        if (!getFloat(js, "x", shape.box.x, true) || !getFloat(js, "y", shape.box.y, true) ||
            !getFloat(js, "w", shape.box.w, false) || !getFloat(js, "h", shape.box.h, false)) {
            return false;
        }
        // `contains` tells a side written as 0 from one left out. Both would be 0 in the box, and
        // checkPictures would take a written 0 for a request to use the file's size.
        if ((js.contains("w") && shape.box.w <= 0) || (js.contains("h") && shape.box.h <= 0)) {
            return fail("\"w\" and \"h\" must be above 0 (leave them out for the picture's own size)");
        }
        if (!getFloat(js, "alpha", shape.alpha, false)) return false;
        if (shape.alpha < 0 || shape.alpha > 1) return fail("\"alpha\" must be between 0 and 1");
        shape.picture = std::move(picture);
        return true;
    }

    // Fills the placement properties of a key and leaves whatever is absent as the caller set it:
    // the defaults for a child without "keys" or for a first key, the previous key's values after
    // that.
    bool parseKey(const json& js, ChildKey& key) {
        if (!getFloat(js, "x", key.x, false) || !getFloat(js, "y", key.y, false)) return false;
        if (js.contains("scale") && (js.contains("scaleX") || js.contains("scaleY"))) {
            return fail("give either \"scale\" or \"scaleX\"/\"scaleY\", not both");
        }
        float scale = 0;
        if (js.contains("scale")) {
            if (!getFloat(js, "scale", scale, true)) return false;
            // Sets both axes at once. Zero and negative scales are accepted here; PathCheck
            // objects to them where a clicked clip is shown through the placement.
            key.scaleX = key.scaleY = scale;
        }
        if (!getFloat(js, "scaleX", key.scaleX, false) || !getFloat(js, "scaleY", key.scaleY, false)) return false;
        if (!getFloat(js, "alpha", key.alpha, false)) return false;
        if (key.alpha < 0 || key.alpha > 1) return fail("\"alpha\" must be between 0 and 1");
        return true;
    }

    // Reads one placement: either a symbol or a text field, the span it is on, and its keys. A
    // symbol's name is just stored here; whether it exists is settled in resolve, when the symbols
    // of the other files are known too.
    bool parseChild(const json& js, int index, int frames, ChildPlacement& child) {
        at_.part = "child #" + std::to_string(index);
        if (!js.is_object()) return fail("a child must be an object");
        child.source = at_.source;
        if (!getString(js, "name", child.name, false)) return false;
        if (!child.name.empty()) at_.part = "child " + inQuotes(child.name);
        // PathCheck splits paths at each '.', so a name holding one could not be matched by any
        // step.
        if (child.name.find('.') != std::string::npos) return fail("an instance name must not contain '.'");
        if (!onlyKeys(js, {"name", "symbol", "text", "span", "x", "y", "scale", "scaleX", "scaleY", "alpha",
                           "visible", "keys", "mask", "note"}))
            return false;
        if (auto m = js.find("mask"); m != js.end()) {
            // The order of the tests matters: the size is settled before the elements are read by
            // number below, and is_number comes before get, which would throw on a text.
            if (!m->is_array() || m->size() != 4 || !std::all_of(m->begin(), m->end(), [](const json& v) {
                    return v.is_number() && std::abs(v.get<double>()) <= 1e6;
                })) {
                return fail("\"mask\" must be [x, y, w, h] in the parent's coordinates");
            }
            Rect r{(*m)[0].get<float>(), (*m)[1].get<float>(), (*m)[2].get<float>(), (*m)[3].get<float>()};
            if (r.empty()) return fail("\"mask\" must have a width and a height above 0");
            child.mask = r;
        }
        bool hasSymbol = js.contains("symbol"), hasText = js.contains("text");
        // Equal flags mean that both were given or neither was.
        if (hasSymbol == hasText) return fail("give exactly one of \"symbol\" or \"text\"");
        if (hasSymbol) {
            if (!getString(js, "symbol", child.symbol, true)) return false;
            if (child.symbol.empty()) return fail("\"symbol\" must not be empty");
        } else {
            const json& jt = *js.find("text");
            if (!jt.is_object()) return fail("\"text\" must be an object describing the text field");
            if (!onlyKeys(jt, {"initial", "w", "h", "size", "color", "align", "bold", "grows"})) return false;
            TextFieldStyle tf;
            // getColor fills an optional, while the style holds a plain colour. This local one
            // shows whether the field was given, so that the style's white stays when it was not.
            std::optional<Color> color;
            if (!getString(jt, "initial", tf.initial, false) || !getFloat(jt, "w", tf.width, true) ||
                !getFloat(jt, "h", tf.height, true) || !getFloat(jt, "size", tf.fontSize, false) ||
                !getColor(jt, "color", color) || !getAlign(jt, tf.align) || !getBool(jt, "bold", tf.bold) ||
                !getBool(jt, "grows", tf.grows)) {
                return false;
            }
            if (tf.width <= 0 || tf.height <= 0) return fail("the text field's \"w\" and \"h\" must be above 0");
            if (tf.fontSize <= 0 || tf.fontSize > 400) return fail("the text field's \"size\" must be between 0 and 400");
            if (color) tf.color = *color;
            child.textField = tf;
        }
        // The span comes before the keys, since the frame of a key must lie in it and a child
        // without "keys" takes its first frame.
        if (!getSpan(js, frames, child.span)) return false;
        if (!getBool(js, "visible", child.visible)) return false;

        auto keys = js.find("keys");
        // Without "keys" the child gets a single key, on the first frame of its span, read from
        // the child's own fields. Together with the refusal of an empty list below, this keeps the
        // rule that `keys` holds at least one entry.
        if (keys == js.end()) {
            ChildKey key;
            key.frame = child.span.first;
            if (!parseKey(js, key)) return false;
            child.keys.push_back(key);
            return true;
        }
        // Beside a list of keys these fields would have no effect, so they are refused instead of
        // being dropped in silence.
        for (const char* placed : {"x", "y", "scale", "scaleX", "scaleY", "alpha"}) {
            if (js.contains(placed)) return fail("has \"keys\"; give " + inQuotes(placed) + " inside the keys");
        }
        if (!keys->is_array() || keys->empty()) return fail("\"keys\" must be a non-empty list of keyframes");
        // Starts with the defaults of ChildKey, which the first key falls back on: position 0, 0,
        // scale 1 and alpha 1.
        ChildKey previous;
        int n = 0;
        for (const json& jk : *keys) {
            ++n;
            // The child's part is saved here and put back after each key, or the second key would
            // be reported as `key #1: key #2`.
            std::string part = at_.part;
            at_.part += ": key #" + std::to_string(n);
            if (!jk.is_object()) return fail("a key must be an object");
            if (!onlyKeys(jk, {"frame", "x", "y", "scale", "scaleX", "scaleY", "alpha"})) return false;
            // Properties a key leaves out carry over from the key before, so a fade names only alpha.
            ChildKey key = previous;
            // The frame is required, so the one copied from the previous key is always
            // overwritten.
            if (!getInt(jk, "frame", key.frame, true)) return false;
            if (!child.span.holds(key.frame)) {
                return fail("frame " + std::to_string(key.frame) + " lies outside the child's span [" +
                            std::to_string(child.span.first) + ", " + std::to_string(child.span.last) + "]");
            }
            // Equal frames are refused as well as falling ones: two keys on one frame would give
            // the child two placements at once and no distance to move across.
            if (n > 1 && key.frame <= previous.frame) {
                return fail("frame " + std::to_string(key.frame) + " is out of order (keys must rise; the key before is on frame " +
                            std::to_string(previous.frame) + ")");
            }
            // After a key with frame 1 and x 10, a key with frame 5 and alpha 0 keeps x at 10 and
            // differs just in its alpha.
            if (!parseKey(jk, key)) return false;
            child.keys.push_back(key);
            previous = key;
            at_.part = part;
        }
        return true;
    }

    // Two live children with one instance name would make every look-up by name a guess.
    // Grouped by name and sorted by span, so a symbol of many children is checked quickly.
    bool checkChildNames(const Symbol& s) {
        // The views point into the names in `s.children`, which this method leaves unchanged, so
        // they stay valid. Unnamed children are left out and may overlap freely, as no look-up by
        // name can ask for them.
        std::unordered_map<std::string_view, std::vector<FrameSpan>> spansOf;
        for (const ChildPlacement& c : s.children) {
            if (!c.name.empty()) spansOf[c.name].push_back(c.span);
        }
        const std::string_view* clash = nullptr;
        int clashFrame = 0;
        for (auto& [name, spans] : spansOf) {
            if (spans.size() < 2) continue;
            std::sort(spans.begin(), spans.end(), [](const FrameSpan& a, const FrameSpan& b) { return a.first < b.first; });
            // The last frame covered so far. For spans [1, 5], [6, 9] and [9, 12] it is 5, then 9,
            // and the third span starts on 9, which is not past it: a clash on frame 9.
            int reach = spans[0].last;
            for (std::size_t i = 1; i < spans.size(); ++i) {
                if (spans[i].first <= reach) {
                    // Report the lowest-named clash, so the message does not depend on hashing.
                    if (!clash || name < *clash) {
                        // Points at the map's own key, which stays in place because nothing is
                        // inserted any more.
                        clash = &name;
                        clashFrame = spans[i].first;
                    }
                    break;
                }
                reach = std::max(reach, spans[i].last);
            }
        }
        if (!clash) return true;
        at_.part = "child " + inQuotes(*clash);
        return fail("two children have this name on frame " + std::to_string(clashFrame));
    }
};

// Symbols parsed but not yet handed out, with the file each came from.
struct Staging {
    // Filled while files are parsed and not to grow afterwards: applyExtensions, resolve and
    // checkNesting hold addresses of the symbols in it.
    std::vector<std::pair<Symbol, std::string>> symbols;
    // The file that defined each symbol name, for finding a second definition and naming both
    // places.
    std::map<std::string, std::string> sourceOf;
    std::vector<std::pair<json, std::string>> extensions;  // applied once every file is read
};

LoadResult failed(std::string message) { return LoadResult{false, std::move(message)}; }

// Parses one file's text into `staging`. Symbols and additions are put aside without looking up
// the names they refer to, so a file may mention symbols of one read later. A name already in
// `existing` or in `staging` is refused. After a failure `staging` may hold part of what was read
// and is not to be committed.
LoadResult parseInto(const std::string& text, const std::string& source, const ArtLibrary& existing,
                     Staging& staging) {
    // The false turns the parser's exceptions off: a bad text comes back as a discarded value
    // instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // A discarded value carries no reason, so the text is read a second time, just on failure,
        // to obtain one.
        ParseErrorCatcher catcher;
        json::sax_parse(text, &catcher);
        return failed(source + ": not valid JSON: " + (catcher.message.empty() ? "unreadable" : catcher.message));
    }
    DocumentParser parser(source);
    std::vector<Symbol> symbols;
    std::vector<json> extensions;
    if (!parser.parseDocument(doc, symbols, &extensions)) return failed(parser.error());
    for (json& e : extensions) staging.extensions.emplace_back(std::move(e), source);
    for (Symbol& s : symbols) {
        if (existing.find(s.name)) {
            return failed(source + ": symbol " + inQuotes(s.name) + " is already in the library");
        }
        // A repeat within one file and a clash between two files get different messages, as the
        // second has to name both places.
        if (auto it = staging.sourceOf.find(s.name); it != staging.sourceOf.end()) {
            if (it->second == source) return failed(source + ": symbol " + inQuotes(s.name) + " is defined twice");
            return failed("symbol " + inQuotes(s.name) + " is defined twice: in " + it->second + " and in " + source);
        }
        staging.sourceOf[s.name] = source;
        staging.symbols.emplace_back(std::move(s), source);
    }
    return LoadResult{true, {}};
}

// Adds the extensions to the staged symbols in the order they were read. The targets are staged
// symbols alone, so an addition to a symbol that is already in the library is reported as
// extending an unknown one.
LoadResult applyExtensions(Staging& staging) {
    std::map<std::string, Symbol*> targets;
    for (auto& [sym, source] : staging.symbols) targets[sym.name] = &sym;
    int index = 0;
    for (const auto& [ext, source] : staging.extensions) {
        // Each addition has a parser of its own, so messages and the `source` of the added
        // children name the file the addition came from, not the one that defines the symbol.
        DocumentParser parser(source);
        if (!parser.parseExtension(ext, ++index, targets)) return failed(parser.error());
    }
    staging.extensions.clear();
    return LoadResult{true, {}};
}

// "A" -> "B" -> ... -> "Z": a chain of symbols for a message, its middle left out when long.
std::string chainText(const std::vector<const Symbol*>& chain) {
    std::string text;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // Chains of up to eight are printed whole. One of ten prints entries 0, 1 and 2, then " ->
        // ...", and the jump to i = 7 goes on with 7, 8 and 9.
        if (chain.size() > 8 && i == 3) {
            text += " -> ...";
            i = chain.size() - 3;
        }
        text += (i == 0 ? "" : " -> ") + inQuotes(chain[i]->name);
    }
    return text;
}

LoadResult failedAt(const Symbol& symbol, const std::string& what) {
    return failed(symbol.source + (symbol.source.empty() ? "" : ": ") + "symbol " + inQuotes(symbol.name) + " " + what);
}

// No symbol may contain itself (making it would never end), nest deeper than
// kMaxSymbolNesting or make more than kMaxClipsPerSymbol clips. One walk with its own
// stack, so that a chain of any length is refused without exhausting the program's.
LoadResult checkNesting(const Staging& staging, const std::map<std::string, const Symbol*>& all) {
    struct Facts {
        // False while the symbol is on the stack, true once its children have been added up.
        bool done = false;
        int depth = 1;    // the symbol and the deepest chain of symbols inside it
        long clips = 1;   // clips made for it, over all its frames; stops counting past the limit
    };
    struct Step {
        const Symbol* symbol;
        std::size_t next = 0;  // the child to look at next
    };
    // A symbol gets its entry when it is pushed, so the map tells three states apart: no entry
    // means not met yet, an entry that is not done means on the stack, and a done one has its
    // final totals.
    std::unordered_map<const Symbol*, Facts> facts;
    std::vector<Step> stack;
    auto chainOfStack = [&stack](const Symbol* last) {
        std::vector<const Symbol*> chain;
        for (const Step& s : stack) chain.push_back(s.symbol);
        if (last) chain.push_back(last);
        return chain;
    };
    auto tooDeep = [&](const Symbol* last) {
        return failedAt(*stack.front().symbol, "nests more than " + std::to_string(kMaxSymbolNesting) +
                                                   " symbols deep: " + chainText(chainOfStack(last)));
    };
    for (const auto& [root, rootSource] : staging.symbols) {
        // A symbol finished under an earlier root is not walked again, so one shared by many
        // others costs a single visit.
        if (facts[&root].done) continue;
        stack.push_back({&root});
        while (!stack.empty()) {
            Step& top = stack.back();
            const auto& children = top.symbol->children;
            if (top.next < children.size()) {
                // `next` moves on before the child is entered, so the walk resumes with the
                // following child when it comes back. `top` refers into the stack's vector, so it
                // must not be used once a push_back below has run; the loop goes round and fetches
                // it anew.
                const ChildPlacement& c = children[top.next++];
                if (c.textField) continue;
                // The look-up expects a hit: resolve has already refused unknown names among the
                // children of the staged symbols.
                const Symbol* kid = all.at(c.symbol);
                auto known = facts.find(kid);
                if (known == facts.end()) {
                    // The child would be one more on the stack: with 32 symbols there already, it
                    // would be the 33rd.
                    if (static_cast<int>(stack.size()) >= kMaxSymbolNesting) return tooDeep(kid);
                    facts[kid];
                    stack.push_back({kid});
                } else if (!known->second.done) {
                    // An unfinished symbol met again is further down the stack, and the steps from
                    // there to the top form the loop. With A, B and C on the stack and C holding
                    // B, the message reads "B" -> "C" -> "B".
                    auto from = std::find_if(stack.begin(), stack.end(), [kid](const Step& s) { return s.symbol == kid; });
                    std::vector<const Symbol*> cycle;
                    for (auto it = from; it != stack.end(); ++it) cycle.push_back(it->symbol);
                    cycle.push_back(kid);
                    return failedAt(*kid, "contains itself: " + chainText(cycle));
                } else if (static_cast<int>(stack.size()) + known->second.depth > kMaxSymbolNesting) {
                    // For a finished child the stored depth stands in for a second walk: 30
                    // symbols on the stack and a child of depth 3 make 33, one over the limit.
                    return tooDeep(kid);
                }
                continue;
            }
            // By now the children are finished, as an unfinished one would have been reported as a
            // loop, so the totals read here are final.
            Facts& f = facts[top.symbol];
            for (const ChildPlacement& c : children) {
                const Facts* kid = c.textField ? nullptr : &facts.at(all.at(c.symbol));
                if (kid) f.depth = std::max(f.depth, kid->depth + 1);
                // The count starts at 1 for the symbol itself; a text field adds 1 and a child
                // symbol adds its own total, once per placement. Two text fields and a child of 3
                // clips give 1 + 1 + 1 + 3 = 6. The cap of 20001 keeps the sum from overflowing
                // however often nested symbols multiply, and still shows that the limit was
                // passed.
                f.clips = std::min(f.clips + (kid ? kid->clips : 1), kMaxClipsPerSymbol + 1);
            }
            f.done = true;
            if (f.clips > kMaxClipsPerSymbol) {
                return failedAt(*top.symbol, "would make more than " + std::to_string(kMaxClipsPerSymbol) +
                                                 " clips (count its children and theirs)");
            }
            stack.pop_back();
        }
    }
    return LoadResult{true, {}};
}

// Every child must name a known symbol, and the symbols must nest within the limits.
LoadResult resolve(Staging& staging, const ArtLibrary& existing) {
    // Additions come first, so that the children they bring go through the look-up and the nesting
    // check below as well.
    if (LoadResult r = applyExtensions(staging); !r.ok) return r;
    std::map<std::string, const Symbol*> all;
    // A child may name a symbol of the library or one staged beside it. The two groups share no
    // name, as parseInto has refused such duplicates, so neither loop overwrites an entry of the
    // other.
    for (const auto& [name, sym] : existing.symbols()) all[name] = &sym;
    for (const auto& [sym, source] : staging.symbols) all[sym.name] = &sym;

    for (const auto& [sym, source] : staging.symbols) {
        int n = 0;
        for (const ChildPlacement& c : sym.children) {
            ++n;
            if (c.textField || all.count(c.symbol)) continue;
            std::string who = c.name.empty() ? "child #" + std::to_string(n) : "child " + inQuotes(c.name);
            return failed(source + ": symbol " + inQuotes(sym.name) + ": " + who + " uses unknown symbol " +
                          inQuotes(c.symbol));
        }
    }

    if (LoadResult r = checkNesting(staging, all); !r.ok) return r;
    return LoadResult{true, {}};
}

// Every picture must be a readable file inside the art folder (links included) with a
// sound header of a size the front ends decode; its natural size fills what the art left
// out of its box. A refusal names the file that placed it, the symbol and the picture.
LoadResult checkPictures(Staging& staging, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Links in the folder's own path are resolved too, so that both sides of the comparison below
    // are in the same form.
    fs::path realFolder = folder.empty() ? fs::path{} : fs::weakly_canonical(folder, ec);
    for (auto& [sym, source] : staging.symbols) {
        for (Shape& shape : sym.shapes) {
            if (shape.kind != ShapeKind::Picture || !shape.picture) continue;
            // The shape's Picture is const and may be shared, so a copy is completed here and
            // takes its place at the end.
            Picture picture = *shape.picture;
            std::string who = picture.source + ": symbol " + inQuotes(sym.name) + ": picture " + inQuotes(picture.file);
            if (folder.empty()) return failed(who + ": pictures are read from the art folder, and none was given");
            fs::path file = fs::path(folder) / picture.file;
            fs::path real = fs::weakly_canonical(file, ec);
            // The way from the real folder to the real file. For a folder /art, the file
            // /art/images/a.png gives images/a.png, while a link leading to /home/a.png gives
            // ../home/a.png and is refused. A path that could not be resolved becomes empty and
            // fails the same test.
            fs::path inside = ec ? fs::path{} : real.lexically_relative(realFolder);
            if (inside.empty() || *inside.begin() == "..") {
                return failed(who + " leaves the art folder through a link; keep the file itself in the folder");
            }
            PictureHeader header = inspectPictureFile(file);
            if (!header.ok) return failed(who + " " + header.error);
            picture.path = file.string();
            picture.width = header.width;
            picture.height = header.height;
            float w = static_cast<float>(header.width), h = static_cast<float>(header.height);
            // A side of 0 means the art left it out. For a file of 400 by 200 pixels, no sides
            // give 400 by 200, a width of 100 gives a height of 100 * 200 / 400 = 50, and a height
            // of 100 gives a width of 200. When both are given they stand, even in another
            // proportion.
            if (shape.box.w <= 0 && shape.box.h <= 0) {
                shape.box.w = w;
                shape.box.h = h;
            } else if (shape.box.h <= 0) {
                shape.box.h = shape.box.w * h / w;
            } else if (shape.box.w <= 0) {
                shape.box.w = shape.box.h * w / h;
            }
            shape.picture = std::make_shared<const Picture>(std::move(picture));
        }
    }
    return LoadResult{true, {}};
}

// The one step of the loader that changes the library, so it must stay after the last check. The
// text shapes get their numbers in the order of `staging`, with those of an addition after the
// symbol's own. The staged symbols are moved from and must not be read again.
void commit(Staging& staging, ArtLibrary& out) {
    for (auto& [sym, source] : staging.symbols) out.add(std::move(sym));
}

// The value of one hex digit in either case, or -1, which no digit has.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool parseColor(const std::string& text, Color& out) {
    // Seven characters are a colour without alpha, nine one with it. Both lengths leave full pairs
    // after the '#', so text[i + 1] below exists.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 255, so a colour of six digits is opaque.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 1, p = 0; i < text.size(); i += 2, ++p) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // For "#ff8000" this gives 15 * 16 + 15 = 255, then 8 * 16 + 0 = 128, then 0.
        parts[p] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Written at the end, so a bad text leaves `out` as it was.
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

LoadResult loadArtDocument(const std::string& jsonText, const std::string& source, ArtLibrary& out,
                           const std::string& pictureFolder) {
    // The staging holds this document alone: its children may name symbols already in `out`, but
    // its additions reach just the symbols it defines itself.
    Staging staging;
    if (LoadResult r = parseInto(jsonText, source, out, staging); !r.ok) return r;
    if (LoadResult r = resolve(staging, out); !r.ok) return r;
    if (LoadResult r = checkPictures(staging, pictureFolder); !r.ok) return r;
    commit(staging, out);
    return LoadResult{true, {}};
}

LoadResult loadArtLibrary(const std::string& folder, ArtLibrary& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return failed("art library folder " + inQuotes(folder) + " not found");
    std::vector<fs::path> files;
    // Looks through the folder itself and not its subfolders. A step that fails sets `ec` and ends
    // the loop, and the test after it tells this from having reached the end.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // The extension is compared exactly, so "A.JSON" is not picked up; nor is a folder whose
        // name ends in .json.
        if (it->path().extension() == ".json" && it->is_regular_file(fileEc)) files.push_back(it->path());
    }
    if (ec) return failed("art library folder " + inQuotes(folder) + " cannot be read: " + ec.message());
    if (files.empty()) return failed("art library folder " + inQuotes(folder) + " holds no .json files");
    // A fixed order makes "defined twice" messages and any other report repeatable.
    std::sort(files.begin(), files.end());

    // One staging area serves all the files, so a symbol may use or extend one from a file sorted
    // after its own. This is why resolve has to wait until the loop is done.
    Staging staging;
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        std::ifstream in(file, std::ios::binary);
        if (!in) return failed(name + ": cannot be opened");
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file is not a read error; it goes on to parseInto, which reports it as not
        // valid JSON.
        if (in.bad()) return failed(name + ": cannot be read");
        if (LoadResult r = parseInto(text.str(), name, out, staging); !r.ok) return r;
    }
    if (LoadResult r = resolve(staging, out); !r.ok) return r;
    if (LoadResult r = checkPictures(staging, folder); !r.ok) return r;
    commit(staging, out);
    return LoadResult{true, {}};
}

}  // namespace escape::platform
