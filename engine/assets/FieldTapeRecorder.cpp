/*
 * Stands between a component's Reflect and the visitor that fills its fields: each field goes to
 * the wrapped visitor first, then the value now in the component is appended to the tape. Nested
 * groups get a recorder of their own, writing to a tape inside the parent's entry. Entries thus
 * follow the order of Reflect's calls, which FieldTapePlayer relies on.
 */
#include "engine/assets/FieldTapeRecorder.h"

namespace engine {

void FieldTapeRecorder::Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) {
    VisitField(FieldCases{
                   [&]<class T>(const ValueField<T>& f) {
                       static_assert(IsAlternative<T, FieldTape::Value>::value,
                                     "a plain value is kept on the tape as itself: give FieldTape::Value "
                                     "an alternative for it");
                       // The wrapped visitor must run before Record, or the tape would hold the
                       // value from before reading. A field it leaves alone is recorded with what
                       // it already had.
                       _inner.Visit(name, field, options);
                       Record(name, FieldTape::Value(std::in_place_type<T>, f.value));
                   },
                   [&](const ColorField& f) {
                       _inner.Visit(name, field, options);
                       Record(name, FieldTape::Value(std::in_place_type<glm::vec4>, f.value));
                   },
                   [&](const EnumField& f) {
                       _inner.Visit(name, field, options);
                       Record(name, FieldTape::Value(std::in_place_type<int>, f.index));
                   },
                   [&](const ReferenceField& f) {
                       _inner.Visit(name, field, options);
                       Record(name, FieldTape::ObjectRef{_indexOf(f.slot.Current())});
                   },
                   [&](const ReferenceListField& f) {
                       _inner.Visit(name, field, options);
                       FieldTape::ObjectRefs refs;
                       for (const SceneObject* target : f.slot.Current())
                           refs.objects.push_back(_indexOf(target));
                       Record(name, std::move(refs));
                   },
                   [&](const NestedField& f) { RecordGroup(name, f); },
                   [&](const NestedListField& f) { RecordGroups(name, f); },
               },
               field);
}

void FieldTapeRecorder::RecordGroup(std::string_view name, const NestedField& group) {
    FieldTape::Groups groups;
    _inner.Nested(name, [&](FieldVisitor& inner) {
        // Wraps the visitor handed in, so the group's fields are both read and recorded. The new
        // tape exists only if this callback runs, which is how an absent group is told from one
        // without fields.
        FieldTapeRecorder recorder(inner, groups.groups.emplace_back(), _indexOf);
        group.fields(recorder);
    });
    if (groups.groups.empty())
        Record(name, FieldTape::Absent{});
    else
        Record(name, std::move(groups));
}

void FieldTapeRecorder::RecordGroups(std::string_view name, const NestedListField& list) {
    FieldTape::Groups groups;
    // Tells an empty list from an absent one: both leave groups empty, but only the first calls
    // resize, and playback must then resize to 0 instead of leaving the list alone.
    bool resized = false;
    _inner.NestedList(
        name, list.size,
        [&](size_t count) {
            resized = true;
            // Makes one tape per entry before any is visited: a count of 3 allows indices 0 to 2,
            // and at() throws for others or if entries come before the resize.
            groups.groups.resize(count);
            list.resize(count);
        },
        [&](size_t index, FieldVisitor& inner) {
            FieldTapeRecorder recorder(inner, groups.groups.at(index), _indexOf);
            list.entry(index, recorder);
        });
    if (resized)
        Record(name, std::move(groups));
    else
        Record(name, FieldTape::Absent{});
}

}  // namespace engine
