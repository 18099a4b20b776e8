#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "gv/PictureList.h"

namespace gv {

// Reads pictures.json as the JSON reader streams it past, building no document (the game reads
// it at every start), to the entries PictureList describes: the same entries a document of
// the text would give. A name given twice counts with its last value, as in any JSON object; a
// member of an entry's object other than its size, length and edges is passed over.
class PictureListReader : public nlohmann::json_sax<nlohmann::json> {
public:
    using Entries = std::unordered_map<std::string, PictureList::Entry>;
    explicit PictureListReader(Entries& entries) : entries_(entries) {}

    // Whether the text read was JSON whose top is an object: the entries are then the list's.
    bool readWhole() const { return topIsObject_ && !failed_; }

    bool null() override;
    bool boolean(bool) override;
    bool number_integer(number_integer_t v) override;
    bool number_unsigned(number_unsigned_t v) override;
    bool number_float(number_float_t, const string_t&) override;
    bool string(string_t& v) override;
    bool binary(binary_t&) override;
    bool start_object(std::size_t) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t) override;
    bool end_array() override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override;

private:
    enum class Form { kShort, kLong };                    // [w, h, bytes] or {"size": [w, h], ...}
    enum class Member { kOther, kSize, kBytes, kEdges };  // of the long form
    static constexpr std::size_t kNoEdge = EdgeColours::kEdges;

    struct Value {
        bool container = false;
        bool wholeNumber = false, notNegative = false;
        std::int64_t side = 0;    // a whole number, clamped to just past a side's bounds
        std::uint64_t bytes = 0;  // a whole number not below 0
        const std::string* text = nullptr;
    };
    bool value(const Value& v);  // the value that comes at the current depth (a container opens)
    bool closed();
    void sizeItem(const Value& v);
    void finish();

    Entries& entries_;
    int depth_ = 0;  // containers open
    bool topIsObject_ = false, failed_ = false;
    std::string name_;
    Form form_ = Form::kShort;
    PictureList::Entry entry_;
    int items_ = 0;  // of the size's array
    bool sizeUsable_ = false;
    Member member_ = Member::kOther;
    bool edgesObject_ = false;
    std::size_t edge_ = kNoEdge;
    bool stopsOpen_ = false, stopsUsable_ = false;
    std::vector<Color3B> stops_;
};

}  // namespace gv
