#include "engine/assets/SceneLoader.h"

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldTapePlayer.h"
#include "engine/assets/FieldTapeRecorder.h"
#include "engine/assets/HeldReferences.h"
#include "engine/assets/JsonDepth.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/core/EulerAngles.h"
#include "engine/core/RegularFile.h"

namespace engine {
std::shared_ptr<const nlohmann::json> LoadTemplateDocument(const std::string& resourcePath);

namespace {
using nlohmann::json;
constexpr int MaxObjectNesting = SceneLoader::MaxObjectNesting;
constexpr int MaxTemplateNesting = SceneLoader::MaxTemplateNesting;

class Builder;

struct ObjectRecord {
    const json* source;
    int64_t id;
    SceneObject* object = nullptr;
    // As the file gives it: the transform normalises it, and normalising again may move a last bit.
    std::optional<glm::quat> rotation;
    Builder* instanceOf = nullptr;  // a template instance's own builder, which _templates owns
};

// Objects of one build, each before its children, siblings in order, starting from those directly
// under `parent`.
std::vector<SceneObject*> DepthFirst(const std::vector<SceneObject*>& objects, Transform* parent) {
    std::vector<SceneObject*> ordered;
    std::function<void(SceneObject&)> visit = [&](SceneObject& object) {
        ordered.push_back(&object);
        for (Transform* child : object.GetTransform().Children()) visit(child->Object());
    };
    for (SceneObject* object : objects)
        if (object->GetTransform().Parent() == parent) visit(*object);
    return ordered;
}

// The keys of an entry of "overrides" / "objects" that place the object instead of naming a component.
constexpr const char* PlacementKeys[] = {"active", "position", "rotation", "scale"};

bool IsPlacementKey(const std::string& key) {
    for (const char* placement : PlacementKeys)
        if (key == placement) return true;
    return false;
}

// Fields are read once every component exists, so references to any of them resolve.
struct PendingFields {
    Component* component;
    const json* source;
    std::string context;
    bool partial;
};

class Builder {
public:
    Builder(Scene& scene, const std::string& sourceName, std::shared_ptr<const json> document = nullptr,
            TemplateRecording* recording = nullptr)
        : _scene(scene), _source(sourceName), _document(std::move(document)), _recording(recording) {}

    // Builds without waking anything; the caller finishes construction of everything at once.
    std::vector<SceneObject*> Build(const json& document, Transform* parent) {
        // Documents come from files, tools and tests; each is walked without recursion first.
        if (const Status fits = CheckJsonDepth(document, _source); !fits) throw LoadError(fits.Error());
        try {
            Construct(document, parent);
            FillAllFields();
            CheckAllComponents();
            CheckNothingHeldIsRemoved();
            if (_recording) _recording->complete = true;
        } catch (...) {
            DestroyBuilt();
            throw;
        }
        return DepthFirst(parent);
    }

    void Check(const json& document) {
        Build(document, nullptr);
        DestroyBuilt();
    }

    std::vector<SceneObject*> Run(const json& document, Transform* parent) {
        std::vector<SceneObject*> built = Build(document, parent);
        _scene.FinishConstruction(built);
        return built;
    }

    // The document's own objects by their ids; objects built from templates have no id here, but
    // come with their instance under the names its overrides use.
    std::vector<SceneLoader::BuiltObject> Ids() const {
        std::vector<SceneLoader::BuiltObject> ids;
        for (const auto& record : _records) {
            ids.push_back({record.id, record.object, {}});
            if (record.instanceOf)
                for (const auto& inner : record.instanceOf->_records)
                    if (inner.object != record.object)
                        ids.back().templateObjects.emplace_back(inner.object->Name(), inner.object);
        }
        return ids;
    }

private:
    // Objects, their places and their components. Fields wait until every component of the
    // outermost document exists, templates' included, so a field check may look at the whole scene.
    void Construct(const json& document, Transform* parent) {
        if (!document.is_object()) throw LoadError(_source + ": expected a JSON object at the top");
        auto objects = document.find("objects");
        if (objects == document.end() || !objects->is_array())
            throw LoadError(_source + ": expected a list \"objects\"");
        for (auto it = document.begin(); it != document.end(); ++it)
            if (it.key() != "objects")
                throw LoadError(_source + ": unknown top-level key \"" + it.key() + "\"");
        for (const json& object : *objects) Declare(object);
        for (auto& record : _records) Create(record, parent);
        CheckParentChains();
        for (auto& record : _records) Place(record);
        RecordObjects();
        for (auto& record : _records) AddComponents(record);
        for (auto& record : _records) ApplyOverrides(record);
    }

    // Templates first, so that an instance's overrides come after the template's own values.
    void FillAllFields() {
        for (auto& nested : _templates) nested->FillAllFields();
        for (auto& pending : _pendingFields) FillFields(pending);
    }

    // Every component's own checks once more, now that every field of the build is read: a check
    // that looks at another component (a stand's wheel, the scene's grids) sees its final values,
    // overrides of template instances included.
    void CheckAllComponents() {
        std::vector<const PendingFields*> all;
        CollectPending(all);
        std::unordered_set<const Component*> checked;
        const json nothing = json::object();
        // From the outermost build in: an instance's override names the scene file the designer edits.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const PendingFields* pending = *it;
            if (!checked.insert(pending->component).second) continue;
            JsonFieldReader reader(
                nothing, pending->context, [](int64_t) { return nullptr; }, true);
            reader.SetAllFieldsRead();
            pending->component->Reflect(reader);
        }
    }

    // What a component removes by itself (an effect its object, a grid its children) must not be
    // what a required reference field of another component points at: that holder would reach a
    // removed object later, in the middle of play.
    void CheckNothingHeldIsRemoved() const {
        std::vector<const PendingFields*> all;
        CollectPending(all);
        std::vector<std::pair<ObjectRemoval, const Component*>> removals;
        std::unordered_set<const Component*> seen;
        for (const PendingFields* pending : all)
            if (seen.insert(pending->component).second)
                if (std::optional<ObjectRemoval> removal = pending->component->RemovesByItself())
                    removals.emplace_back(std::move(*removal), pending->component);
        if (removals.empty()) return;
        // A holder that goes at the same moment as what it holds never sees it gone.
        auto goesWith = [&removals](const ObjectRemoval& removal, const SceneObject& holder) {
            if (removal.Takes(holder)) return true;
            if (!removal.atNextLoad) return false;
            for (const auto& [other, remover] : removals)
                if (other.atNextLoad && other.Takes(holder)) return true;
            return false;
        };
        seen.clear();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            Component& holder = *(*it)->component;
            if (!seen.insert(&holder).second) continue;
            for (const HeldReference& held : RequiredReferencesOf(holder))
                for (const auto& [removal, remover] : removals)
                    if (removal.Takes(*held.target) && !goesWith(removal, holder.Object()))
                        throw LoadError((*it)->context + " / " + held.field + ": points at '" +
                                        held.target->Name() + "', which the " +
                                        ComponentRegistry::Instance().NameOf(*remover) + " on '" +
                                        remover->Object().Name() + "' removes (" + removal.reason + ")");
        }
    }

    void CollectPending(std::vector<const PendingFields*>& all) const {
        for (const auto& nested : _templates) nested->CollectPending(all);
        for (const auto& pending : _pendingFields) all.push_back(&pending);
    }

    void DestroyBuilt() {
        for (auto& nested : _templates) nested->DestroyBuilt();
        // Switched off first (no hooks run on objects under construction): they stay in the scene
        // until the end of the frame, and no system may take them for live ones meanwhile.
        for (auto& record : _records)
            if (record.object) {
                record.object->SetActive(false);
                _scene.Destroy(*record.object);
            }
    }

    std::string ObjectContext(const ObjectRecord& record) const {
        // Only a text names the object here; a name of another type is reported by its field.
        auto field = record.source->find("name");
        std::string name =
            field != record.source->end() && field->is_string() ? field->get<std::string>() : "";
        return _source + ": object '" + (name.empty() ? "#" + std::to_string(record.id) : name) + "'";
    }

    void Declare(const json& object) {
        if (!object.is_object()) throw LoadError(_source + ": every entry of \"objects\" must be an object");
        auto id = object.find("id");
        if (id == object.end() || !id->is_number_integer())
            throw LoadError(_source + ": an object without an integer \"id\": " + DescribeJson(object));
        int64_t value = id->get<int64_t>();
        if (_index.count(value)) throw LoadError(_source + ": two objects with id " + std::to_string(value));
        _index[value] = _records.size();
        _records.push_back({&object, value});
    }

    // Parents by the file's ids, before any object is placed: a chain of parents is walked once for
    // all its objects, and a cycle or a chain deeper than MaxObjectNesting is an error here instead
    // of a walk up (or down) an ever longer chain for every object placed.
    void CheckParentChains() const {
        constexpr size_t None = static_cast<size_t>(-1);
        std::vector<size_t> parentOf(_records.size(), None);
        for (size_t i = 0; i < _records.size(); ++i) {
            auto parent = _records[i].source->find("parent");
            if (parent == _records[i].source->end() || !parent->is_number_integer()) continue;
            if (auto found = _index.find(parent->get<int64_t>()); found != _index.end())
                parentOf[i] = found->second;
        }
        constexpr int Unknown = 0, Walking = -1;
        std::vector<int> depth(_records.size(), Unknown);
        std::vector<size_t> chain;
        for (size_t start = 0; start < _records.size(); ++start) {
            chain.clear();
            size_t at = start;
            for (; at != None && depth[at] == Unknown; at = parentOf[at]) {
                depth[at] = Walking;
                chain.push_back(at);
            }
            if (at != None && depth[at] == Walking)
                throw LoadError(ObjectContext(_records[at]) + " / parent: makes a cycle of parents");
            int below = at == None ? 0 : depth[at];
            for (size_t k = chain.size(); k-- > 0;) depth[chain[k]] = ++below;
            if (below > MaxObjectNesting)
                throw LoadError(ObjectContext(_records[start]) + ": nested more than " +
                                std::to_string(MaxObjectNesting) + " objects deep");
        }
    }

    void Create(ObjectRecord& record, Transform* parent) {
        JsonFieldReader reader(*record.source, ObjectContext(record), [](int64_t) { return nullptr; });
        std::string name = "Object";
        reader.Field("name", name, {});
        std::string templatePath;
        reader.Field("template", templatePath, {});
        if (templatePath.empty()) {
            record.object = &_scene.CreateObjectForConstruction(name, parent);
            return;
        }
        // An instance of a template: its root stands for this object, named as the scene says.
        if (_templateNesting >= MaxTemplateNesting)
            reader.Fail("template", "templates inside templates more than " +
                                        std::to_string(MaxTemplateNesting) +
                                        " deep; does one hold an instance of itself?");
        std::shared_ptr<const nlohmann::json> document = LoadTemplateDocument(templatePath);
        if (!document) reader.Fail("template", "no template at \"" + templatePath + "\"");
        _recording = nullptr;  // a build with template instances inside is not recorded
        _templates.push_back(std::make_unique<Builder>(_scene, templatePath, document));
        _templates.back()->_templateNesting = _templateNesting + 1;
        Builder& nested = *_templates.back();
        record.instanceOf = &nested;
        nested.Construct(*document, parent);
        std::vector<SceneObject*> roots = nested.DepthFirst(parent);
        if (roots.empty()) reader.Fail("template", "\"" + templatePath + "\" has no objects");
        record.object = roots.front();
        if (record.source->contains("name")) record.object->SetName(name);
    }

    // Field values of a template instance's root components, by component type, and under
    // "objects" the placement and component fields of the template's other objects, by name.
    void ApplyOverrides(ObjectRecord& record) {
        auto overrides = record.source->find("overrides");
        if (overrides == record.source->end()) return;
        _recording = nullptr;
        std::string context = ObjectContext(record);
        if (!overrides->is_object() || !record.instanceOf)
            throw LoadError(context + " / overrides: expected {\"Type\": {fields}} on a template instance");
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            if (it.key() == "objects") {
                ApplyObjectOverrides(record, it.value(), context + " / overrides / objects");
                continue;
            }
            OverrideComponent(*record.object, it.key(), it.value(), context + " / overrides",
                              "the template root", context);
        }
    }

    void ApplyObjectOverrides(ObjectRecord& record, const json& objects, const std::string& context) {
        if (!objects.is_object())
            throw LoadError(context + ": expected {\"Object name\": {fields}}, got " + DescribeJson(objects));
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            const std::string where = context + " / " + it.key();
            SceneObject& target = record.instanceOf->TemplateObjectNamed(it.key(), where);
            if (!it.value().is_object()) throw LoadError(where + ": expected an object {...}");
            JsonFieldReader reader(
                it.value(), where, [](int64_t) { return nullptr; }, true);
            PlaceOverride(reader, it.value(), target);
            for (auto field = it.value().begin(); field != it.value().end(); ++field)
                if (!IsPlacementKey(field.key()))
                    OverrideComponent(target, field.key(), field.value(), where, "the object", where);
        }
    }

    SceneObject& TemplateObjectNamed(const std::string& name, const std::string& context) const {
        SceneObject* found = nullptr;
        for (const auto& record : _records) {
            if (record.object->Name() != name) continue;
            if (found) throw LoadError(context + ": the template has two objects of this name");
            found = record.object;
        }
        if (!found) throw LoadError(context + ": the template has no object of this name");
        return *found;
    }

    void PlaceOverride(JsonFieldReader& reader, const json& source, SceneObject& object) {
        Transform& transform = object.GetTransform();
        bool active = object.IsActiveSelf();
        glm::vec3 position = transform.LocalPosition(), scale = transform.LocalScale();
        reader.Field("active", active, {});
        reader.Field("position", position, {});
        reader.Field("scale", scale, {});
        object.SetActive(active);
        transform.SetLocalPosition(position);
        transform.SetLocalScale(scale);
        if (const std::optional<glm::quat> rotation = ReadRotation(reader, source))
            transform.SetLocalRotation(*rotation);
    }

    // One component of the type is overridden; with two of them the file could not say which.
    void OverrideComponent(SceneObject& object, const std::string& type, const json& fields,
                           const std::string& context, const char* owner, const std::string& fieldContext) {
        Component* target = nullptr;
        for (const auto& component : object.Components()) {
            if (ComponentRegistry::Instance().NameOf(*component) != type) continue;
            if (target)
                throw LoadError(context + ": " + owner + " has two " + type + "; neither can be overridden");
            target = component.get();
        }
        if (!target) throw LoadError(context + ": " + owner + " has no " + type);
        if (!fields.is_object()) throw LoadError(context + " / " + type + ": expected an object {...}");
        _pendingFields.push_back({target, &fields, fieldContext + " / " + type, true});
    }

    void Place(ObjectRecord& record) {
        const json& source = *record.source;
        JsonFieldReader reader(source, ObjectContext(record), [this](int64_t id) { return Lookup(id); });
        SceneObject& object = *record.object;
        if (auto parent = source.find("parent"); parent != source.end() && !parent->is_null()) {
            Ref<SceneObject> parentObject;
            reader.Reference("parent", parentObject, {});
            if (parentObject->GetTransform().IsChildOf(object.GetTransform()))
                reader.Fail("parent", "makes a cycle of parents");
            object.GetTransform().SetParent(&parentObject->GetTransform(), false);
        }
        bool active = true;
        reader.Field("active", active, {});
        object.SetActive(active);
        glm::vec3 position{0.0f}, scale{1.0f};
        reader.Field("position", position, {});
        reader.Field("scale", scale, {});
        object.GetTransform().SetLocalPosition(position);
        object.GetTransform().SetLocalScale(scale);
        record.rotation = ReadRotation(reader, source);
        if (record.rotation) object.GetTransform().SetLocalRotation(*record.rotation);
    }

    static std::optional<glm::quat> ReadRotation(JsonFieldReader& reader, const json& source) {
        std::vector<float> rotation;
        reader.Field("rotation", rotation, {});
        if (rotation.empty() && !source.contains("rotation")) return std::nullopt;
        if (rotation.size() == 3) return QuaternionFromEulerDegrees({rotation[0], rotation[1], rotation[2]});
        if (rotation.size() == 4) return glm::quat(rotation[3], rotation[0], rotation[1], rotation[2]);
        reader.Fail("rotation", "expected 3 Euler angles or a quaternion [x, y, z, w]");
        return std::nullopt;
    }

    void AddComponents(ObjectRecord& record) {
        const json& source = *record.source;
        JsonFieldReader objectReader(source, ObjectContext(record), [](int64_t) { return nullptr; });
        auto components = source.find("components");
        if (components != source.end() && !components->is_array())
            objectReader.Fail("components", "expected a list, got " + DescribeJson(*components));
        objectReader.CheckAllKeysUsed({"id", "name", "parent", "active", "position", "rotation", "scale",
                                       "components", "template", "overrides"});
        if (components == source.end()) return;
        for (const json& component : *components) AddComponent(record, component);
    }

    void AddComponent(ObjectRecord& record, const json& component) {
        std::string context = ObjectContext(record);
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
            throw LoadError(context + ": a component without a \"type\" text: " + DescribeJson(component));
        std::string type = component["type"].get<std::string>();
        const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().Find(type);
        if (!entry) throw LoadError(context + ": unknown component type \"" + type + "\"");
        std::unique_ptr<Component> created = entry->create();
        _pendingFields.push_back({created.get(), &component, context + " / " + type, false});
        if (_recording)
            _recording->objects[&record - _records.data()].components.push_back({entry->create, {}});
        record.object->AttachComponent(std::move(created));
    }

    void FillFields(const PendingFields& pending) {
        JsonFieldReader reader(
            *pending.source, pending.context, [this](int64_t id) { return Lookup(id); }, pending.partial);
        if (_recording) {
            FieldTapeRecorder recorder(reader, *RecordedFieldsOf(*pending.component),
                                       [this](const SceneObject* object) { return IndexOf(object); });
            pending.component->Reflect(recorder);
        } else {
            pending.component->Reflect(reader);
        }
        reader.CheckAllKeysUsed({"type"});
    }

    // Names, parents and placements as the file gives them, before any component reads its fields.
    void RecordObjects() {
        if (!_recording) return;
        for (const ObjectRecord& record : _records) {
            const SceneObject& object = *record.object;
            const Transform& transform = object.GetTransform();
            const Transform* parent = transform.Parent();
            _recording->objects.push_back({object.Name(),
                                           parent ? IndexOf(&parent->Object()) : -1,
                                           object.IsActiveSelf(),
                                           transform.LocalPosition(),
                                           record.rotation,
                                           transform.LocalScale(),
                                           {}});
        }
    }

    FieldTape* RecordedFieldsOf(const Component& component) {
        const int object = IndexOf(&component.Object());
        const auto& components = component.Object().Components();
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i].get() == &component)
                return &_recording->objects.at(object).components.at(i).fields;
        throw LoadError(_source + ": a component outside the build");
    }

    // The index of a built object, or -1 for none or an object from elsewhere.
    int IndexOf(const SceneObject* object) const {
        for (size_t i = 0; i < _records.size(); ++i)
            if (_records[i].object == object) return static_cast<int>(i);
        return -1;
    }

    SceneObject* Lookup(int64_t id) const {
        auto it = _index.find(id);
        return it == _index.end() ? nullptr : _records[it->second].object;
    }

    std::vector<SceneObject*> DepthFirst(Transform* parent) const {
        std::vector<SceneObject*> objects;
        for (const auto& record : _records) objects.push_back(record.object);
        return engine::DepthFirst(objects, parent);
    }

    Scene& _scene;
    std::string _source;
    std::shared_ptr<const json> _document;  // a template's, kept while its fields wait to be read
    std::vector<std::unique_ptr<Builder>> _templates;
    std::vector<ObjectRecord> _records;
    std::vector<PendingFields> _pendingFields;
    std::map<int64_t, size_t> _index;
    TemplateRecording* _recording;  // null when not recording, or once the build cannot be recorded
    int _templateNesting = 0;  // how many template instances this build is inside
};
}  // namespace

std::shared_ptr<const nlohmann::json> LoadTemplateDocument(const std::string& resourcePath) {
    std::string file = Resources::FilePath(resourcePath, ".prefab.json");
    std::error_code error;  // a name the file system rejects finds nothing, as a missing file does
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) return nullptr;
    return std::make_shared<const nlohmann::json>(SceneLoader::ReadJsonFile(file));
}

json SceneLoader::ReadJsonFile(const std::string& path) {
    const Result<std::string> text = ReadRegularFile(path);
    if (!text) throw LoadError(text.Error());
    return ParseJsonText(*text, path);
}

std::vector<SceneObject*> SceneLoader::Build(Scene& scene, const json& document,
                                             const std::string& sourceName, Transform* parent,
                                             TemplateRecording* recording) {
    return Builder(scene, sourceName, nullptr, recording).Run(document, parent);
}

void SceneLoader::CheckBuild(Scene& scene, const json& document, const std::string& sourceName) {
    Builder(scene, sourceName).Check(document);
}

std::vector<SceneObject*> SceneLoader::BuildRecorded(Scene& scene, const TemplateRecording& recording,
                                                     Transform* parent) {
    std::vector<SceneObject*> objects;
    for (const auto& recorded : recording.objects)
        objects.push_back(&scene.CreateObjectForConstruction(recorded.name, parent));
    for (size_t i = 0; i < objects.size(); ++i) {
        const auto& recorded = recording.objects[i];
        Transform& transform = objects[i]->GetTransform();
        if (recorded.parent >= 0) transform.SetParent(&objects[recorded.parent]->GetTransform(), false);
        objects[i]->SetActive(recorded.active);
        transform.SetLocalPosition(recorded.position);
        transform.SetLocalScale(recorded.scale);
        if (recorded.rotation) transform.SetLocalRotation(*recorded.rotation);
    }
    std::vector<std::pair<Component*, const FieldTape*>> filled;
    for (size_t i = 0; i < objects.size(); ++i)
        for (const auto& component : recording.objects[i].components) {
            std::unique_ptr<Component> created = component.create();
            filled.emplace_back(created.get(), &component.fields);
            objects[i]->AttachComponent(std::move(created));
        }
    for (auto [component, fields] : filled) {
        FieldTapePlayer player(*fields, objects);
        component->Reflect(player);
    }
    std::vector<SceneObject*> built = DepthFirst(objects, parent);
    scene.FinishConstruction(built);
    return built;
}

std::vector<SceneLoader::BuiltObject> SceneLoader::BuildWithIds(Scene& scene, const json& document,
                                                                const std::string& sourceName) {
    Builder builder(scene, sourceName);
    builder.Run(document, nullptr);
    return builder.Ids();
}

void SceneLoader::LoadSceneFile(Scene& scene, const std::string& path) {
    json document = ReadJsonFile(path);
    scene.SetName(std::filesystem::path(path).stem().stem().string());
    Build(scene, document, path);
    scene.SetLoader([path](Scene& target) { Build(target, ReadJsonFile(path), path); });
}

}  // namespace engine
