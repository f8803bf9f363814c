/*
 * Lists the targets of a component's required references by running its own Reflect with a visitor
 * that reads and assigns nothing. Nested groups get an inner collector that appends to the same
 * vector under a longer prefix, so the result is one flat list in the order Reflect visits the
 * fields.
 */
#include "engine/assets/HeldReferences.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Component.h"

namespace engine {
namespace {
class ReferenceCollector final : public FieldVisitor {
public:
    ReferenceCollector(std::vector<HeldReference>& out, std::string prefix)
        : _out(out), _prefix(std::move(prefix)) {}

    void Visit(std::string_view name, const FieldRef& field, const FieldOptions& options) override {
        const std::string named = _prefix + std::string(name);
        const bool required = options.required;
        // The empty cases are needed: VisitField refuses to compile when a field kind has no case.
        VisitField(FieldCases{
                       [](const ValueField<bool>&) {},
                       [](const ValueField<int>&) {},
                       [](const ValueField<int64_t>&) {},
                       [](const ValueField<float>&) {},
                       [](const ValueField<std::string>&) {},
                       [](const ValueField<glm::vec2>&) {},
                       [](const ValueField<glm::vec3>&) {},
                       [](const ValueField<std::vector<float>>&) {},
                       [](const ColorField&) {},
                       [](const EnumField&) {},
                       [&](const ReferenceField& f) {
                           if (SceneObject* target = f.slot.Current(); target && required)
                               _out.push_back({named, target});
                       },
                       [&](const ReferenceListField& f) {
                           if (!required) return;
                           const std::vector<SceneObject*> targets = f.slot.Current();
                           // The index counts null entries too, so it matches the position in the
                           // component's list: targets A, null, B are reported as [0] and [2].
                           for (size_t i = 0; i < targets.size(); ++i)
                               if (targets[i])
                                   _out.push_back({named + "[" + std::to_string(i) + "]", targets[i]});
                       },
                       [&](const NestedField& f) {
                           // Nested and NestedList pass default options, so required is false for
                           // the group itself. It is not tested here; each inner field is judged
                           // by its own options.
                           ReferenceCollector inner(_out, named + " / ");
                           f.fields(inner);
                       },
                       [&](const NestedListField& f) {
                           // Walks the entries the component holds now and never calls resize,
                           // which would change the list. Entry 2 of _levels gets the prefix
                           // "_levels[2] / ", to which the inner collector adds the field's name.
                           for (size_t i = 0; i < f.size; ++i) {
                               ReferenceCollector inner(_out, named + "[" + std::to_string(i) + "] / ");
                               f.entry(i, inner);
                           }
                       },
                   },
                   field);
    }

private:
    std::vector<HeldReference>& _out;
    std::string _prefix;
};
}  // namespace

std::vector<HeldReference> RequiredReferencesOf(Component& component) {
    std::vector<HeldReference> held;
    ReferenceCollector collector(held, "");
    // The collector holds a reference to held, so the results are complete once Reflect returns.
    component.Reflect(collector);
    return held;
}

}  // namespace engine
