#include "engine/assets/FieldTapeRecorder.h"

namespace engine {

void FieldTapeRecorder::Field(std::string_view name, bool& value, const FieldOptions& options) {
    Pass(name, value, options);
}

void FieldTapeRecorder::Field(std::string_view name, int& value, const FieldOptions& options) {
    Pass(name, value, options);
}

void FieldTapeRecorder::Field(std::string_view name, int64_t& value, const FieldOptions& options) {
    Pass(name, value, options);
}

void FieldTapeRecorder::Field(std::string_view name, float& value, const FieldOptions& options) {
    Pass(name, value, options);
}

void FieldTapeRecorder::Field(std::string_view name, std::string& value, const FieldOptions& options) {
    Pass(name, value, options);
}

void FieldTapeRecorder::Field(std::string_view name, glm::vec2& value, const FieldOptions& options) {
    Pass(name, value, options);
}

void FieldTapeRecorder::Field(std::string_view name, glm::vec3& value, const FieldOptions& options) {
    Pass(name, value, options);
}

void FieldTapeRecorder::Field(std::string_view name, std::vector<float>& value, const FieldOptions& options) {
    Pass(name, value, options);
}

void FieldTapeRecorder::Color(std::string_view name, glm::vec4& value, const FieldOptions& options) {
    _inner.Color(name, value, options);
    _tape.entries.push_back({std::string(name), value});
}

void FieldTapeRecorder::Enum(std::string_view name, int& value, std::span<const std::string_view> names,
                             const FieldOptions& options) {
    _inner.Enum(name, value, names, options);
    _tape.entries.push_back({std::string(name), value});
}

void FieldTapeRecorder::Reference(std::string_view name, ReferenceSlot& slot, const FieldOptions& options) {
    _inner.Reference(name, slot, options);
    _tape.entries.push_back({std::string(name), FieldTape::ObjectRef{_indexOf(slot.Current())}});
}

void FieldTapeRecorder::ReferenceList(std::string_view name, ReferenceListSlot& slot,
                                      const FieldOptions& options) {
    _inner.ReferenceList(name, slot, options);
    FieldTape::ObjectRefs refs;
    for (const SceneObject* target : slot.Current()) refs.objects.push_back(_indexOf(target));
    _tape.entries.push_back({std::string(name), std::move(refs)});
}

void FieldTapeRecorder::Nested(std::string_view name, const std::function<void(FieldVisitor&)>& fields) {
    FieldTape::Groups groups;
    _inner.Nested(name, [&](FieldVisitor& inner) {
        FieldTapeRecorder recorder(inner, groups.groups.emplace_back(), _indexOf);
        fields(recorder);
    });
    if (groups.groups.empty())
        _tape.entries.push_back({std::string(name), FieldTape::Absent{}});
    else
        _tape.entries.push_back({std::string(name), std::move(groups)});
}

void FieldTapeRecorder::NestedList(std::string_view name, size_t size,
                                   const std::function<void(size_t)>& resize,
                                   const std::function<void(size_t, FieldVisitor&)>& entry) {
    FieldTape::Groups groups;
    bool resized = false;
    _inner.NestedList(
        name, size,
        [&](size_t count) {
            resized = true;
            groups.groups.resize(count);
            resize(count);
        },
        [&](size_t index, FieldVisitor& inner) {
            FieldTapeRecorder recorder(inner, groups.groups.at(index), _indexOf);
            entry(index, recorder);
        });
    if (resized)
        _tape.entries.push_back({std::string(name), std::move(groups)});
    else
        _tape.entries.push_back({std::string(name), FieldTape::Absent{}});
}

}  // namespace engine
