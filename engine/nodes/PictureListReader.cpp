/*
 * Builds the picture entries from JSON parser events, without a document tree in between. An entry
 * is either short, [width, height] or [width, height, bytes], or long, an object with "size",
 * "bytes" and "edges". Scalars and nested containers pass through value(), which acts by depth_,
 * the number of containers open around the value; closed() steps back out, and finish() stores or
 * drops the entry. Values of the wrong kind spoil only their own part, while a top level that is
 * no object stops the parse.
 */
#include "gv/PictureListReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace gv {

namespace {

// A name's position here is used as the index into stops, so the order must agree with Edge.
constexpr std::array<const char*, EdgeColours::kEdges> kEdgeNames{"left", "right", "top", "bottom"};

// Takes "#" and six hex digits: "#ff8000" gives 255, 128, 0, each cast keeping the low eight bits.
// The digits are checked first because strtoul would also accept a sign or leading spaces. On
// false, out is unchanged.
bool colour(const std::string& s, Color3B& out) {
    if (s.size() != 7 || s[0] != '#' ||
        !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    const unsigned long rgb = std::strtoul(s.c_str() + 1, nullptr, 16);
    out = Color3B{static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                  static_cast<unsigned char>(rgb)};
    return true;
}

}  // namespace

// An empty Value still goes through value(), so a wrong kind of item is counted and can spoil its
// array.
bool PictureListReader::null() { return value({}); }
bool PictureListReader::boolean(bool) { return value({}); }
bool PictureListReader::number_integer(number_integer_t v) {
    Value n;
    n.wholeNumber = true;
    n.notNegative = v >= 0;
    // Held to one step outside the valid range, so a huge number can't wrap into a plausible side
    // when cast to int, and finish() still rejects it.
    n.side = std::clamp<std::int64_t>(v, -1, PictureList::kMaxSide + 1);
    if (v >= 0) n.bytes = static_cast<std::uint64_t>(v);
    return value(n);
}
bool PictureListReader::number_unsigned(number_unsigned_t v) {
    Value n;
    n.wholeNumber = n.notNegative = true;
    n.side = static_cast<std::int64_t>(std::min<number_unsigned_t>(v, PictureList::kMaxSide + 1));
    n.bytes = v;
    return value(n);
}
bool PictureListReader::number_float(number_float_t, const string_t&) { return value({}); }
bool PictureListReader::string(string_t& v) {
    Value s;
    // Points at the parser's own string, so it is used up within this call and not kept.
    s.text = &v;
    return value(s);
}
bool PictureListReader::binary(binary_t&) { return value({}); }

bool PictureListReader::start_object(std::size_t) {
    if (depth_ == 0) {
        topIsObject_ = true;
        ++depth_;
        return true;
    }
    Value v;
    v.container = true;
    // form_ must be set before value() runs, which reads it when it starts the entry.
    if (depth_ == 1) form_ = Form::kLong;
    else if (depth_ == 2 && form_ == Form::kLong && member_ == Member::kEdges) edgesObject_ = true;
    return value(v);
}

bool PictureListReader::start_array(std::size_t) {
    if (depth_ == 0) return false;  // the list is an object
    Value v;
    v.container = true;
    if (depth_ == 1) form_ = Form::kShort;
    else if (depth_ == 2 && form_ == Form::kLong && member_ == Member::kSize) sizeUsable_ = true;
    else if (depth_ == 3 && form_ == Form::kLong && member_ == Member::kEdges && edgesObject_ && edge_ != kNoEdge)
        stopsOpen_ = stopsUsable_ = true;
    return value(v);
}

bool PictureListReader::key(string_t& name) {
    if (depth_ == 1) {
        name_ = name;
    } else if (depth_ == 2 && form_ == Form::kLong) {
        member_ = name == "size" ? Member::kSize : name == "bytes" ? Member::kBytes : name == "edges" ? Member::kEdges
                                                                                                  : Member::kOther;
        // The member's last value counts.
        if (member_ == Member::kSize) sizeUsable_ = false, items_ = 0;
        if (member_ == Member::kBytes) entry_.bytes = 0;
        if (member_ == Member::kEdges) entry_.edges = {}, edgesObject_ = false;
    } else if (depth_ == 3 && form_ == Form::kLong && member_ == Member::kEdges && edgesObject_) {
        edge_ = static_cast<std::size_t>(std::find_if(kEdgeNames.begin(), kEdgeNames.end(),
                                                      [&](const char* e) { return name == e; }) -
                                         kEdgeNames.begin());
        // A repeated edge name starts afresh, so the earlier stops don't survive an unusable later
        // value.
        if (edge_ != kNoEdge) entry_.edges.stops[edge_].clear();
    }
    return true;
}

bool PictureListReader::end_object() { return closed(); }
bool PictureListReader::end_array() { return closed(); }

bool PictureListReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    failed_ = true;
    return false;
}

// Handles a value at the depth where it stands; depth_ grows only afterwards, when the value is
// itself a container. Depth 1 is an entry, 2 an item or member of it, 3 an item of "size" or an
// edge, 4 a colour stop.
bool PictureListReader::value(const Value& v) {
    switch (depth_) {
    case 0:  // the top is no object
        failed_ = true;
        return false;
    case 1:  // an entry starts
        entry_ = {};
        items_ = 0;
        sizeUsable_ = v.container && form_ == Form::kShort;
        member_ = Member::kOther;
        edgesObject_ = false;
        edge_ = kNoEdge;
        // A plain value has no closing event, so the entry is finished here, which drops it.
        if (!v.container) finish();
        break;
    case 2:
        if (form_ == Form::kShort) sizeItem(v);
        else if (member_ == Member::kBytes && v.wholeNumber && v.notNegative) entry_.bytes = v.bytes;
        else if (member_ == Member::kSize && !v.container) sizeUsable_ = false;
        break;
    case 3:
        if (form_ == Form::kLong && member_ == Member::kSize) sizeItem(v);
        break;
    case 4:
        if (stopsOpen_) {
            Color3B c;
            if (v.text && colour(*v.text, c)) stops_.push_back(c);
            else stopsUsable_ = false;
        }
        break;
    default:
        break;
    }
    if (v.container) ++depth_;
    return true;
}

// For [640, 480, 9000] the items become width, height and bytes in turn. Further items are only
// counted, which lets finish() reject the array.
void PictureListReader::sizeItem(const Value& v) {
    if (items_ < 2) {
        if (!v.wholeNumber) sizeUsable_ = false;
        else (items_ == 0 ? entry_.width : entry_.height) = static_cast<int>(v.side);
    } else if (items_ == 2 && v.wholeNumber && v.notNegative) {
        entry_.bytes = v.bytes;
    }
    ++items_;
}

bool PictureListReader::closed() {
    --depth_;
    // After the step back, 1 means an entry has just ended and 3, with stopsOpen_ set, an edge's
    // array of stops.
    if (depth_ == 1) {
        finish();
    } else if (depth_ == 3 && stopsOpen_) {
        if (stopsUsable_) entry_.edges.stops[edge_] = stops_;
        stops_.clear();
        stopsOpen_ = false;
    }
    return true;
}

// An unusable entry also erases an earlier one of the same name, so the last mention counts either
// way. Three items are accepted only in the short form; a long entry's "size" must have exactly
// two.
void PictureListReader::finish() {
    const bool sized = sizeUsable_ && (items_ == 2 || (items_ == 3 && form_ == Form::kShort)) && entry_.width > 0 &&
                       entry_.height > 0 && entry_.width <= PictureList::kMaxSide &&
                       entry_.height <= PictureList::kMaxSide;
    if (sized) entries_[name_] = std::move(entry_);
    else entries_.erase(name_);
}

}  // namespace gv
