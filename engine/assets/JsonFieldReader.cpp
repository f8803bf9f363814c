/*
 * Converts the members of one JSON object into typed fields, throwing a LoadError at the first
 * value that does not fit. Visit fetches a member through Take, which notes the name as used, and
 * then picks a conversion by the kind of field. CheckAllKeysUsed compares the object's keys with
 * those notes, so it has to run after the fields were visited. Nested groups get a reader of their
 * own with a longer context, which is how an error message shows the full path. Fields filled
 * before a failure keep their new values.
 */
#include "engine/assets/JsonFieldReader.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/assets/LoadError.h"

namespace engine {
namespace {
// Stream output keeps bounds short: 0.0 prints as "0" and 0.5 as "0.5", where std::to_string would
// pad with zeros.
std::string FormatBound(double bound) {
    std::ostringstream out;
    out << bound;
    return out.str();
}

// Starts with a space so it can follow "expected a number" directly: min 0 and max 1 give " >= 0
// and <= 1", and no bounds give an empty text.
std::string RangeText(const FieldOptions& options) {
    std::string text;
    if (options.min) text += " >= " + FormatBound(*options.min);
    if (options.min && options.max) text += " and";
    if (options.max) text += " <= " + FormatBound(*options.max);
    return text;
}

// Both bounds are inclusive, and a bound that is not set does not limit.
bool InRange(double value, const FieldOptions& options) {
    return (!options.min || value >= *options.min) && (!options.max || value <= *options.max);
}

// Returns 0 to 15, or -1 for a character that is not a hex digit; callers must test for -1 before
// combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Texts of up to 40 bytes stay whole; longer ones keep their first 37 bytes plus three dots, so
// the result never exceeds 40.
std::string DescribeJson(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// The source is held by reference, so the JSON object must outlive the reader; a temporary must
// not be passed.
JsonFieldReader::JsonFieldReader(const nlohmann::json& source, std::string context, ObjectLookup lookup,
                                 bool partial)
    : _source(source), _context(std::move(context)), _lookup(std::move(lookup)), _partial(partial) {}

void JsonFieldReader::Fail(std::string_view field, const std::string& message) const {
    throw LoadError(_context + " / " + std::string(field) + ": " + message);
}

// The ignored names are keys that no field reads but that may still be present. The source must be
// an object, because key() throws on iterators of other JSON values.
void JsonFieldReader::CheckAllKeysUsed(std::initializer_list<std::string_view> ignored) const {
    for (auto it = _source.begin(); it != _source.end(); ++it) {
        bool skip = false;
        for (std::string_view key : ignored) skip = skip || key == it.key();
        if (!skip && !_used.count(it.key())) Fail(it.key(), "unknown field");
    }
}

// Returns a pointer into the source, or nullptr when the key is absent and may be. A key whose
// value is null counts as present, so it goes on to the type checks.
const nlohmann::json* JsonFieldReader::Take(std::string_view name, const FieldOptions& options) {
    // Noted before the lookup, so a key counts as known even if its conversion fails later.
    _used.emplace(name);
    auto it = _source.find(name);
    if (it == _source.end()) {
        if (options.required && !_partial) Fail(name, "missing required field");
        return nullptr;
    }
    return &*it;
}

double JsonFieldReader::Number(std::string_view name, const nlohmann::json& value,
                               const FieldOptions& options) const {
    if (!value.is_number())
        Fail(name, "expected a number" + RangeText(options) + ", got " + DescribeJson(value));
    double number = value.get<double>();
    // This has to be tested separately: NaN compares false with everything, so it would pass the
    // float range check below, and InRange too when no bounds are set.
    if (!std::isfinite(number)) Fail(name, "expected a finite number, got " + DescribeJson(value));
    // Every number field is a float: a larger value would turn into infinity there.
    if (std::abs(number) > std::numeric_limits<float>::max())
        Fail(name, "expected a number within float range, got " + DescribeJson(value));
    if (!InRange(number, options))
        Fail(name, "expected a number" + RangeText(options) + ", got " + DescribeJson(value));
    return number;
}

float JsonFieldReader::Single(std::string_view name, const nlohmann::json& value,
                              const FieldOptions& options) const {
    double number = Number(name, value, options);
    // A finite double beyond the float range would turn into infinity.
    if (std::abs(number) > std::numeric_limits<float>::max())
        Fail(name, "expected a finite number, got " + DescribeJson(value));
    return static_cast<float>(number);
}

// Accepts JSON integers only: 3 passes, 3.0 is stored as a floating-point number and is refused.
// The limits lowest and highest come from the target type, the options from the field.
int64_t JsonFieldReader::Integer(std::string_view name, const nlohmann::json& value,
                                 const FieldOptions& options, int64_t lowest, int64_t highest) const {
    // An unsigned value is compared before it is converted, as 9223372036854775808 would wrap to a
    // negative int64_t and might then look valid. The cast of highest needs it to be non-negative,
    // which holds for both calls in Visit.
    bool integral =
        value.is_number_integer() &&
        (value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(highest) : true);
    if (!integral) Fail(name, "expected an integer" + RangeText(options) + ", got " + DescribeJson(value));
    int64_t number = value.get<int64_t>();
    // Catches what the first test lets through, such as -3000000000 for an int field, and applies
    // the field's own bounds.
    if (number < lowest || number > highest || !InRange(static_cast<double>(number), options))
        Fail(name, "expected an integer" + RangeText(options) + ", got " + DescribeJson(value));
    return number;
}

// A count of 0 accepts a list of any length, even an empty one. Items are read with empty options,
// so no minimum or maximum applies to them.
std::vector<float> JsonFieldReader::Numbers(std::string_view name, const nlohmann::json& value,
                                            size_t count) const {
    if (!value.is_array() || (count && value.size() != count))
        Fail(name, "expected a list of " + (count ? std::to_string(count) + " " : std::string()) +
                       "numbers, got " + DescribeJson(value));
    std::vector<float> numbers;
    for (const auto& item : value) numbers.push_back(Single(name, item, {}));
    return numbers;
}

// An absent key returns before anything is written, which is what preserves the default. Otherwise
// exactly one of the lambdas runs, during this call, so capturing locals by reference is fine.
void JsonFieldReader::Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) {
    const nlohmann::json* found = Take(name, options);
    if (!found) return;
    const nlohmann::json& json = *found;
    VisitField(FieldCases{
                   [&](const ValueField<bool>& f) {
                       if (!json.is_boolean())
                           Fail(name, "expected true or false, got " + DescribeJson(json));
                       f.value = json.get<bool>();
                   },
                   [&](const ValueField<int>& f) {
                       // The int limits passed here make the narrowing cast lossless.
                       f.value =
                           static_cast<int>(Integer(name, json, options, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
                   },
                   [&](const ValueField<int64_t>& f) {
                       f.value = Integer(name, json, options, std::numeric_limits<int64_t>::min(),
                                         std::numeric_limits<int64_t>::max());
                   },
                   [&](const ValueField<float>& f) { f.value = Single(name, json, options); },
                   [&](const ValueField<std::string>& f) {
                       if (!json.is_string()) Fail(name, "expected a text, got " + DescribeJson(json));
                       f.value = json.get<std::string>();
                   },
                   [&](const ValueField<glm::vec2>& f) {
                       auto n = Numbers(name, json, 2);
                       f.value = {n[0], n[1]};
                   },
                   [&](const ValueField<glm::vec3>& f) {
                       auto n = Numbers(name, json, 3);
                       f.value = {n[0], n[1], n[2]};
                   },
                   [&](const ValueField<std::vector<float>>& f) { f.value = Numbers(name, json, 0); },
                   [&](const ColorField& f) { f.value = ColorOf(name, json); },
                   [&](const EnumField& f) { f.index = EnumIndex(name, json, f.names); },
                   [&](const ReferenceField& f) { Assign(name, json, f.slot, options); },
                   [&](const ReferenceListField& f) { AssignAll(name, json, f.slot, options); },
                   [&](const NestedField& f) { ReadGroup(name, json, f); },
                   [&](const NestedListField& f) { ReadGroups(name, json, f); },
               },
               field);
}

// Takes hex text or a list of three or four numbers; alpha is 1 when left out. List channels are
// used as given, so values above 1 are kept, while hex pairs are scaled to 0..1.
glm::vec4 JsonFieldReader::ColorOf(std::string_view name, const nlohmann::json& json) const {
    if (json.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string text = json.get<std::string>();
        // Length 7 or 9 leaves an even number of digits after the '#', so reading text[i + 1]
        // below stays inside the text.
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        float channels[4] = {0, 0, 0, 1};
        for (size_t i = 1; ok && i < text.size(); i += 2) {
            int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            ok = high >= 0 && low >= 0;
            // i runs 1, 3, 5, 7, so i / 2 gives channels 0 to 3. For "#FF8000" the pairs are 255,
            // 128 and 0, giving 1, about 0.502 and 0, with alpha left at 1.
            if (ok) channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        if (!ok) Fail(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + DescribeJson(json));
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    if (!json.is_array() || json.size() < 3 || json.size() > 4)
        Fail(name, "expected a colour [r, g, b] or [r, g, b, a], got " + DescribeJson(json));
    auto n = Numbers(name, json, 0);
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

// Matches the whole name, case included, and returns its position in names. A value that is not a
// string and an unknown name both end in the error listing the choices; Fail does not return, so
// no result is needed after it.
int JsonFieldReader::EnumIndex(std::string_view name, const nlohmann::json& json,
                               std::span<const std::string_view> names) const {
    if (json.is_string()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == json.get<std::string>()) return static_cast<int>(i);
    }
    std::string choices;
    for (std::string_view choice : names) choices += (choices.empty() ? "" : ", ") + std::string(choice);
    Fail(name, "expected one of " + choices + ", got " + DescribeJson(json));
}

// Gives nullptr only for a JSON null. An id the lookup does not know is an error, so callers can
// take nullptr to mean a deliberate null.
SceneObject* JsonFieldReader::Resolve(std::string_view name, const nlohmann::json& value,
                                      const std::string& kind) const {
    if (value.is_null()) return nullptr;
    if (!value.is_number_integer()) Fail(name, "expected an object id, got " + DescribeJson(value));
    SceneObject* target = _lookup(value.get<int64_t>());
    if (!target) Fail(name, "refers to object " + DescribeJson(value) + ", which is not in the file");
    (void)kind;
    return target;
}

void JsonFieldReader::Assign(std::string_view name, const nlohmann::json& json, ReferenceSlot& slot,
                             const FieldOptions& options) const {
    SceneObject* target = Resolve(name, json, slot.TargetKind());
    // Take only rejects a required key that is absent; a key that is present but null is rejected
    // here.
    if (options.required && !target) Fail(name, "must refer to " + slot.TargetKind() + ", got null");
    // The message reads target->Name(), so this relies on the slot accepting nullptr, as RefSlot
    // does; otherwise a null reference would be dereferenced.
    if (!slot.Assign(target))
        Fail(name,
             "object " + DescribeJson(json) + " ('" + target->Name() + "') is not " + slot.TargetKind());
}

// Here the min option limits the number of entries, not their values. Null entries are refused
// even when the field is not required.
void JsonFieldReader::AssignAll(std::string_view name, const nlohmann::json& json, ReferenceListSlot& slot,
                                const FieldOptions& options) const {
    if (!json.is_array()) Fail(name, "expected a list of object ids, got " + DescribeJson(json));
    if (options.min && static_cast<double>(json.size()) < *options.min)
        Fail(name, "expected at least " + FormatBound(*options.min) + " entries, got " +
                       std::to_string(json.size()));
    // Cleared only after the list type and length were checked, so those errors leave the old
    // entries in place. A bad entry further on leaves the list partly filled.
    slot.Clear();
    for (const auto& item : json) {
        SceneObject* target = Resolve(name, item, slot.TargetKind());
        if (!target || !slot.Append(target))
            Fail(name, "entry " + DescribeJson(item) + " is not " + slot.TargetKind());
    }
}

// The inner reader is not partial even if this one is, so a group that is present must contain its
// required fields.
void JsonFieldReader::ReadGroup(std::string_view name, const nlohmann::json& json,
                                const NestedField& group) const {
    if (!json.is_object()) Fail(name, "expected an object {...}, got " + DescribeJson(json));
    JsonFieldReader inner(json, _context + " / " + std::string(name), _lookup);
    group.fields(inner);
    // Must follow the fields call, which marks the keys as used; before it, every key would be
    // reported as unknown.
    inner.CheckAllKeysUsed();
}

void JsonFieldReader::ReadGroups(std::string_view name, const nlohmann::json& json,
                                 const NestedListField& groups) const {
    if (!json.is_array()) Fail(name, "expected a list [{...}, ...], got " + DescribeJson(json));
    // All entries are checked before the resize, so an entry of the wrong type is reported while
    // the target list is still unchanged.
    for (const auto& item : json)
        if (!item.is_object())
            Fail(name, "expected every entry to be an object {...}, got " + DescribeJson(item));
    groups.resize(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        // The index goes into the context, so an error in the third entry of a field "waves" names
        // "waves[2]".
        JsonFieldReader inner(json[i], _context + " / " + std::string(name) + "[" + std::to_string(i) + "]",
                              _lookup);
        groups.entry(i, inner);
        inner.CheckAllKeysUsed();
    }
}

}  // namespace engine
