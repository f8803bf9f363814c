#pragma once

#include <functional>

#include "engine/assets/FieldTape.h"
#include "engine/assets/FieldVisitor.h"

namespace engine {

// Passes every field on to another visitor (a reader) and records the value the field holds after
// it, into a tape. References are recorded by the index `indexOf` gives their target.
class FieldTapeRecorder final : public FieldVisitor {
public:
    using ObjectIndex = std::function<int(const SceneObject*)>;

    FieldTapeRecorder(FieldVisitor& inner, FieldTape& tape, ObjectIndex indexOf)
        : _inner(inner), _tape(tape), _indexOf(std::move(indexOf)) {}

    void Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) override;
    void Invalid(std::string_view field, const std::string& message) override {
        _inner.Invalid(field, message);
    }
    bool AllFieldsRead() const override { return _inner.AllFieldsRead(); }

private:
    void Record(std::string_view name, FieldTape::Value value) {
        _tape.entries.push_back({std::string(name), std::move(value)});
    }
    void RecordGroup(std::string_view name, const NestedField& group);
    void RecordGroups(std::string_view name, const NestedListField& list);

    FieldVisitor& _inner;
    FieldTape& _tape;
    ObjectIndex _indexOf;
};

}  // namespace engine
