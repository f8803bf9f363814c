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

    void Field(std::string_view name, bool& value, const FieldOptions& options) override;
    void Field(std::string_view name, int& value, const FieldOptions& options) override;
    void Field(std::string_view name, int64_t& value, const FieldOptions& options) override;
    void Field(std::string_view name, float& value, const FieldOptions& options) override;
    void Field(std::string_view name, std::string& value, const FieldOptions& options) override;
    void Field(std::string_view name, glm::vec2& value, const FieldOptions& options) override;
    void Field(std::string_view name, glm::vec3& value, const FieldOptions& options) override;
    void Field(std::string_view name, std::vector<float>& value, const FieldOptions& options) override;
    void Color(std::string_view name, glm::vec4& value, const FieldOptions& options) override;
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names,
              const FieldOptions& options) override;
    void Reference(std::string_view name, ReferenceSlot& slot, const FieldOptions& options) override;
    void ReferenceList(std::string_view name, ReferenceListSlot& slot, const FieldOptions& options) override;
    void Invalid(std::string_view field, const std::string& message) override {
        _inner.Invalid(field, message);
    }
    void Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;
    void NestedList(std::string_view name, size_t size, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& entry) override;
    using FieldVisitor::Enum;
    using FieldVisitor::NestedList;
    using FieldVisitor::Reference;
    using FieldVisitor::ReferenceList;

private:
    template <class T>
    void Pass(std::string_view name, T& value, const FieldOptions& options) {
        _inner.Field(name, value, options);
        _tape.entries.push_back({std::string(name), value});
    }

    FieldVisitor& _inner;
    FieldTape& _tape;
    ObjectIndex _indexOf;
};

}  // namespace engine
