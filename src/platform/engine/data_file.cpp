// Scene and template files: parsing and checking (any thread), then building (main thread).
#include "platform/engine/data_file.h"

#include <charconv>
#include <iterator>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/engine.h"
#include "platform/engine/file_read.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"

namespace engine {

namespace {

// A function-local static is built on first call, so a factory can be registered from another
// file's static initializer. It starts empty, and Builder::Plain tests for that to choose what to
// do with a "rect".
RectTransformFactory& Factory() {
  static RectTransformFactory f;
  return f;
}

// Keyed by the object's table as well as its id: ids of two engines' worlds are alike.
using RectKey = std::pair<const ObjectTable*, uint64_t>;
// Holds the raw "rect" data of objects built while no factory was set. An entry may outlive its
// object, until the sweep in Builder::Plain drops it.
std::map<RectKey, nlohmann::json>& RectTable() {
  static std::map<RectKey, nlohmann::json> t;
  return t;
}
// The index goes in the high half and the generation in the low half: index 5, generation 2 gives
// 0x0000000500000002. The cast must come before the shift, because shifting a 32-bit value by 32
// is undefined. With the generation in the key, a new object that reuses an index does not find
// the old one's rect.
RectKey Key(const Object& o) {
  return {&o.table(), (static_cast<uint64_t>(o.id().index) << 32) | o.id().generation};
}

// Field readers that never reach other objects or assets (positions, rotations).
class PlainContext : public LoadContext {
 public:
  void ResolveObject(const std::string&, std::function<void(GameObject*)>) override {}
  std::shared_ptr<Asset> LoadAsset(const std::string&, std::type_index) override { return {}; }
};

// An `err` starting with a slash is joined straight onto the pointer: "/root/position" and "/3:
// expected a number" give "/root/position/3: expected a number". An empty pointer means the whole
// document and is printed as "/".
std::string At(const std::string& path, const std::string& pointer, const std::string& err) {
  // A nested reader may have gone deeper than `pointer` ("/3: expected a number").
  if (err.rfind('/', 0) == 0) return path + ": " + pointer + err;
  return path + ": " + (pointer.empty() ? "/" : pointer) + ": " + err;
}

// JSON pointer escaping, so a key holding a slash does not read as two steps: "a/b~c" becomes
// "a~1b~0c". Going once over the characters keeps the '~' of an escape from being escaped again.
std::string Escape(const std::string& key) {
  if (key.find_first_of("~/") == std::string::npos) return key;
  std::string out;
  for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

// ------------------------------------------------------------------------------------- parse

class Parser {
 public:
  // One parser serves one document: the ids, the count and the error run on across all its root
  // objects.
  explicit Parser(std::string path) : path_(std::move(path)) {}

  // Values move out of the document into the parsed tree; the document is dropped afterwards.
  bool Object(nlohmann::json& j, const std::string& ptr, ParsedObject& out) {
    // The first problem ends the parse: Fail stores the message and false travels up through the
    // recursion. `out` may then be half filled, so the caller must drop the whole tree.
    if (!j.is_object()) return Fail(ptr, codec::Expected("an object", j));
    out.pointer = ptr;
    ++count_;
    PlainContext plain;
    // Settled before the loop because the JSON library iterates keys in sorted order, so
    // "children" and "components" come up before "template".
    bool isInstance = j.contains("template");
    for (auto& [key, v] : j.items()) {
      // Built only when needed: most keys never fail.
      auto at = [&ptr, &key = key] { return ptr + "/" + Escape(key); };
      std::string err;
      if (key == "id") {
        if (!v.is_string() || v.get<std::string>().empty())
          return Fail(at(), "expected a non-empty string id");
        out.id = v.get<std::string>();
        // insert reports false for an id already in the set, so the second of two equal ids fails
        // however far apart they are in the tree.
        if (!ids_.insert(out.id).second) return Fail(at(), "duplicate id '" + out.id + "'");
      } else if (key == "name" || key == "tag") {
        if (!v.is_string()) return Fail(at(), codec::Expected("a string", v));
        (key == "name" ? out.name : out.tag) = v.get<std::string>();
      } else if (key == "layer") {
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
          return Fail(at(), "expected a layer number 0..31, got " + v.dump());
        out.layer = v.get<int>();
      } else if (key == "active") {
        if (!v.is_boolean()) return Fail(at(), codec::Expected("true or false", v));
        out.active = v.get<bool>();
      } else if (key == "position" || key == "scale") {
        Vec3 p;
        // A reader's error is only looked at after the chain of keys, so the value is stored even
        // when reading failed. The Fail below then ends the parse.
        err = FieldCodec<Vec3>::Read(v, p, plain);
        (key == "position" ? out.position : out.scale) = p;
      } else if (key == "rotation") {
        Quat q;
        err = FieldCodec<Quat>::Read(v, q, plain);
        out.rotation = q;
      } else if (key == "rect" && !isInstance) {
        if (!v.is_object()) return Fail(at(), codec::Expected("an object", v));
        // Kept as raw JSON. Only its being an object is checked here; its content is left to the
        // factory at build time.
        out.rect = std::move(v);
      } else if (key == "template") {
        if (!v.is_string() || v.get<std::string>().empty())
          return Fail(at(), "expected a template path");
        out.templatePath = v.get<std::string>();
      } else if (key == "components" && !isInstance) {
        if (!v.is_array()) return Fail(at(), codec::Expected("an array", v));
        // Sized once up front, so each element is filled in place and does not move while the
        // nested call holds a reference to it.
        out.components.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
          if (!Component(v[i], at() + "/" + std::to_string(i), out.components[i])) return false;
      } else if (key == "children" && !isInstance) {
        if (!v.is_array()) return Fail(at(), codec::Expected("an array", v));
        out.children.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
          if (!Object(v[i], at() + "/" + std::to_string(i), out.children[i])) return false;
      } else if (isInstance && (key == "rect" || key == "components" || key == "children")) {
        // The branches above skip these keys for an instance, so they land here and get a message
        // that explains the rule rather than "unknown key".
        return Fail(at(), "a template instance takes no " + key +
                              " (only name, id, tag, layer, "
                              "active, position, rotation, scale)");
      } else {
        return Fail(at(), "unknown key '" + key + "'");
      }
      if (!err.empty()) return Fail(at(), err);
    }
    return true;
  }

  // Checks the type and the field names but not the values, which stay JSON until Builder::Plain
  // reads them. A misspelt field therefore fails at parse time and a wrong value only at build
  // time.
  bool Component(nlohmann::json& j, const std::string& ptr, ParsedComponent& out) {
    if (!j.is_object()) return Fail(ptr, codec::Expected("a component {\"type\": ...}", j));
    out.pointer = ptr;
    auto type = j.find("type");
    if (type == j.end() || !type->is_string())
      return Fail(ptr + "/type", "a component needs a type");
    const std::string name = type->get<std::string>();
    const TypeInfo* t = Registry::Get().Find(name);
    if (!t || t->kind != TypeInfo::Kind::Component)
      return Fail(ptr + "/type", "unknown component type '" + name + "'");
    out.type = t;
    out.fields = nlohmann::json::object();
    for (auto& [key, v] : j.items()) {
      if (key == "type") continue;
      // Taken before the field lookup, so it needs no registered field. Whether the type can be
      // enabled at all is checked when the component is built.
      if (key == "enabled") {
        if (!v.is_boolean()) return Fail(ptr + "/enabled", codec::Expected("true or false", v));
        out.enabled = v.get<bool>();
        continue;
      }
      // Builder::Plain dereferences the result of FindField without a test and relies on this
      // check.
      if (!t->FindField(key))
        return Fail(ptr + "/" + Escape(key), "unknown field '" + key + "' of " + name);
      out.fields[key] = std::move(v);
    }
    return true;
  }

  // Returns false so that callers can report and leave in one statement. A non-empty error_ is
  // also how ParseDocument learns that parsing failed.
  bool Fail(const std::string& ptr, const std::string& err) {
    error_ = At(path_, ptr, err);
    return false;
  }

  const std::string& error() const { return error_; }
  size_t count() const { return count_; }

 private:
  std::string path_;
  std::string error_;
  std::unordered_set<std::string> ids_;
  size_t count_ = 0;
};

// ------------------------------------------------------------------------------------- build

class BuildContext : public LoadContext {
 public:
  // Each file being built has its own context, nested templates included, so the ids of one file
  // are invisible to another. `rootParent` serves only to answer ".." on a root object, and may be
  // null.
  BuildContext(const std::string& path, GameObject* rootParent) : rootParent_(rootParent) {
    file = path;
  }

  void ResolveObject(const std::string& ref, std::function<void(GameObject*)> set) override {
    // Only recorded, since the target may come later in the file. The position and both objects
    // are copied now because the builder overwrites them as it moves on.
    pending_.push_back({ref, pointer, self, selfParent, std::move(set)});
  }

  std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index type) override {
    Engine* e = Engine::TryCurrent();
    if (!e) return {};
    // Quietly: the file's own error line says the asset is missing, or why it cannot be read.
    return e->resources().LoadFor(*this, path, type);
  }

  /// Hands every recorded reference its object; the first failure is the file's error.
  std::string Resolve() {
    // Must run after the file's last object is built, when `ids` is complete. References set
    // before a failing one stay set, so the caller has to discard the objects on error.
    for (Pending& p : pending_) {
      GameObject* target = nullptr;
      if (p.ref == ".") {
        target = p.self;
      } else if (p.ref == "..") {
        // A root object is built without a parent, so ".." falls back to the object the whole file
        // is placed under.
        target = p.parent ? p.parent : rootParent_;
        if (!target) return At(file, p.pointer, "'..' has no parent here");
      } else if (p.ref.size() > 1 && p.ref[0] == '#') {
        // A lone "#" fails the length test above and is reported as an unknown reference, not as
        // an empty id.
        auto it = ids.find(p.ref.substr(1));
        if (it == ids.end())
          return At(file, p.pointer, "no object with id '" + p.ref.substr(1) + "'");
        target = it->second;
      } else {
        return At(file, p.pointer,
                  "unknown reference '" + p.ref + "' (write \"#id\", \"..\" or \".\")");
      }
      try {
        // A setter may throw, for instance to refuse the target; the catch turns that into an
        // error at the place of the reference.
        p.set(target);
      } catch (const std::exception& ex) {
        return At(file, p.pointer, ex.what());
      }
    }
    pending_.clear();
    return "";
  }

  std::unordered_map<std::string, GameObject*> ids;
  // The reader's position, set by the builder before each field.
  std::string pointer;
  GameObject* self = nullptr;
  GameObject* selfParent = nullptr;

 private:
  struct Pending {
    std::string ref;
    std::string pointer;
    GameObject* self;
    GameObject* parent;
    std::function<void(GameObject*)> set;
  };
  std::vector<Pending> pending_;
  GameObject* rootParent_;
};

class Builder {
 public:
  Builder(Engine& e, Scene* staging) : eng_(e), staging_(staging) {}

  GameObject* Node(const ParsedObject& n, BuildContext& ctx, GameObject* parent, std::string* err) {
    GameObject* go =
        n.templatePath.empty() ? Plain(n, ctx, parent, err) : Instance(n, ctx, parent, err);
    // For an instance this names the template's root object in the outer file. Registering after
    // the children are built is early enough, as references wait for Resolve.
    if (go && !n.id.empty()) ctx.ids[n.id] = go;
    return go;
  }

 private:
  // Applies only what the file states, so on an instance the omitted values stay as the template
  // set them. The parent is attached first, leaving the file's local position, rotation and scale
  // as the last ones written.
  void Place(GameObject* go, const ParsedObject& n, GameObject* parent) {
    if (n.name) go->name = *n.name;
    if (n.tag) go->tag = *n.tag;
    if (n.layer) go->layer = *n.layer;
    if (parent) go->transform()->SetParent(parent->transform(), false);
    if (n.position) go->transform()->localPosition = *n.position;
    if (n.rotation) go->transform()->localRotation = *n.rotation;
    if (n.scale) go->transform()->localScale = *n.scale;
    if (n.active) go->SetActive(*n.active);
  }

  GameObject* Plain(const ParsedObject& n, BuildContext& ctx, GameObject* parent,
                    std::string* err) {
    std::unique_ptr<Transform> transform;
    // Without a rect or a factory `transform` stays null and CreateGameObject receives no
    // ready-made transform. The factory runs before the object exists, so a malformed rect leaves
    // nothing behind from this node.
    if (n.rect && Factory()) {
      std::string e;
      transform = Factory()(*n.rect, &e);
      if (!transform) {
        *err = At(ctx.file, n.pointer + "/rect", e.empty() ? "malformed rect" : e);
        return nullptr;
      }
    }
    GameObject* go = eng_.CreateGameObject("GameObject", staging_, std::move(transform));
    if (n.rect && !Factory()) {
      auto& table = RectTable();
      // Sweeping only above 4096 entries spares smaller tables a full walk on each insert. Entries
      // whose object is no longer found are dropped.
      if (table.size() > 4096)
        std::erase_if(table, [](auto& kv) {
          const uint64_t key = kv.first.second;
          // Undoes the packing of Key: 0x0000000500000002 gives index 5, generation 2.
          ObjectId id{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
          return kv.first.first->Find(id) == nullptr;
        });
      table[Key(*go)] = *n.rect;
    }
    Place(go, n, parent);
    for (const ParsedComponent& pc : n.components) {
      engine::Component* c;
      // A component entry that names the transform's own type writes into the existing transform
      // instead of adding a second one.
      if (pc.type->name == go->transform()->TypeName()) {
        c = go->transform();  // fields of the object's own transform
      } else {
        // Owned from the start, so the early return below frees a component that is not attached
        // yet.
        std::unique_ptr<engine::Component> made(static_cast<engine::Component*>(pc.type->create()));
        if (pc.enabled) {
          if (!made->IsBehaviour()) {
            *err = At(ctx.file, pc.pointer + "/enabled", pc.type->name + " is not a behaviour");
            // Returning null leaves the half-built object in the staging scene, where BuildObjects
            // destroys it with the rest.
            return nullptr;
          }
          static_cast<Behaviour*>(made.get())->set_enabled(*pc.enabled);
        }
        c = go->AttachComponent(std::move(made));
      }
      // Set before any field is read, because ResolveObject copies these to give "." and ".."
      // their meaning.
      ctx.self = go;
      ctx.selfParent = parent;
      for (auto& [key, value] : pc.fields.items()) {
        ctx.pointer = pc.pointer + "/" + Escape(key);
        std::string e = pc.type->FindField(key)->read(c, value, ctx);
        if (!e.empty()) {
          *err = At(ctx.file, ctx.pointer, e);
          return nullptr;
        }
      }
    }
    // Building a child overwrites the context's position and objects, so this has to follow the
    // reading of this object's own fields.
    for (const ParsedObject& child : n.children)
      if (!Node(child, ctx, go, err)) return nullptr;
    return go;
  }

  GameObject* Instance(const ParsedObject& n, BuildContext& ctx, GameObject* parent,
                       std::string* err) {
    const std::string at = n.pointer + "/template";
    // The stack holds the templates now being built, so a -> b -> a stops when "a" turns up again.
    // The file given to BuildObjects is not on it, and a cycle through that file is caught one
    // round later. Using a template twice side by side is fine, as each is popped when done.
    for (const std::string& open : stack_)
      if (open == n.templatePath) {
        *err = At(ctx.file, at, "template '" + n.templatePath + "' contains itself");
        return nullptr;
      }
    std::string e;
    auto tpl = std::dynamic_pointer_cast<Template>(
        eng_.resources().TryLoad(n.templatePath, typeid(Template), &e));
    // The cast gives null for a failed load and for an asset of another kind. The test for empty
    // roots guards the front() below.
    if (!tpl || !tpl->file || tpl->file->roots.empty()) {
      *err = At(ctx.file, at, e.empty() ? "missing template '" + n.templatePath + "'" : e);
      return nullptr;
    }
    // The nested file has ids of its own; ".." on its root is the object it is placed under.
    BuildContext inner(tpl->file->path, parent);
    stack_.push_back(n.templatePath);
    // Built without a parent, which Place attaches afterwards; until then ".." works through the
    // inner context.
    GameObject* root = Node(tpl->file->roots.front(), inner, nullptr, &e);
    stack_.pop_back();
    // Resolved here because `inner` and its ids end with this call, and an outer reference cannot
    // reach them.
    if (root) e = inner.Resolve();
    if (!root || !e.empty()) {
      *err = At(ctx.file, at, "in template '" + n.templatePath + "': " + e);
      return nullptr;
    }
    // Comes after the template's own values, so what the instance states wins.
    Place(root, n, parent);
    return root;
  }

  Engine& eng_;
  Scene* staging_;
  std::vector<std::string> stack_;
};

}  // namespace

void SetRectTransformFactory(RectTransformFactory factory) {
  Factory() = std::move(factory);
}

const RectTransformFactory& GetRectTransformFactory() {
  return Factory();
}

// Gives null for an object without a rect and for one built while a factory was set. The pointer
// leads into the table and stays valid only until its entry is removed, which a later build can
// do.
const nlohmann::json* RectDataOf(const GameObject* go) {
  if (!go) return nullptr;
  auto it = RectTable().find(Key(*go));
  return it == RectTable().end() ? nullptr : &it->second;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string* error) {
  FileReadResult read = ReadRegularFile(path, out);
  if (!read && error) *error = read.error;
  return static_cast<bool>(read);
}

namespace {

// "... parse error at line 3, column 14: syntax error ..." -> "3:14: syntax error ...", found
// by hand: a regular expression over a message that quotes a long token runs out of stack.
std::string JsonErrorText(const std::string& what) {
  static constexpr std::string_view kLine = "at line ", kColumn = ", column ";
  const size_t at = what.find(kLine);
  if (at != std::string::npos) {
    const char* p = what.data() + at + kLine.size();
    const char* end = what.data() + what.size();
    unsigned long line = 0, column = 0;
    // from_chars neither throws nor reads past `end`. If a number is missing or overflows, or the
    // text after it differs, the plain form below is used.
    auto l = std::from_chars(p, end, line);
    if (l.ec == std::errc() &&
        std::string_view(l.ptr, static_cast<size_t>(end - l.ptr)).starts_with(kColumn)) {
      auto c = std::from_chars(l.ptr + kColumn.size(), end, column);
      if (c.ec == std::errc() && c.ptr + 2 <= end && c.ptr[0] == ':' && c.ptr[1] == ' ')
        return std::to_string(line) + ":" + std::to_string(column) + ": " +
               std::string(c.ptr + 2, end);
    }
  }
  // For messages without a position: the bracketed tag is cut off. The leading space is there
  // because the caller adds only a colon after the path, giving "file: text" here and "file:3:14:
  // text" above.
  const size_t tag = what.find("] ");
  return " " + (tag == std::string::npos ? what : what.substr(tag + 2));
}

// Walked with an explicit stack: the point is to refuse what would exhaust the real one.
}  // namespace

// Returns the pointer of the first array or object nested beyond `limit`, or an empty string. The
// root counts as level one and scalars do not count: with limit 2, {"a":{"b":[]}} gives "/a/b".
std::string JsonTooDeep(const nlohmann::json& root, size_t limit) {
  struct Frame {
    const nlohmann::json* node;
    nlohmann::json::const_iterator next;
    size_t index;  // of `next`, for arrays
  };
  if (!root.is_structured()) return "";
  std::vector<Frame> stack;
  stack.push_back({&root, root.cbegin(), 0});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.node->cend()) {
      stack.pop_back();
      continue;
    }
    const nlohmann::json& child = *f.next;
    // Advanced before the push below, which may reallocate the stack and leave `f` dangling.
    // `child` lives in the document and is not affected.
    ++f.next;
    ++f.index;
    if (!child.is_structured()) continue;
    if (stack.size() < limit) {
      stack.push_back({&child, child.cbegin(), 0});
      continue;
    }
    std::string pointer;
    for (const Frame& up : stack) {
      // Each frame already points past the child it went into, so the step taken is one back: for
      // element 3 of an array, `index` is 4.
      const auto& step = std::prev(up.next);
      pointer += "/" + (up.node->is_object() ? Escape(step.key()) : std::to_string(up.index - 1));
    }
    return pointer;
  }
  return "";
}

bool ParseJsonText(const std::string& text, const std::string& pathForErrors, nlohmann::json& out,
                   std::string* error) {
  try {
    out = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& ex) {
    // Syntax errors and numbers too large for a double alike:
    // "[json.exception.parse_error.101] parse error at line 3, column 14: syntax error ..."
    if (error) {
      const std::string where = JsonErrorText(ex.what());
      *error = PrintableLine(pathForErrors + ":" + where);
    }
    return false;
  }
  // Objects nest in objects through "children"; every reader of the tree walks it by recursion.
  if (std::string deep = JsonTooDeep(out); !deep.empty()) {
    if (error)
      *error = PrintableLine(pathForErrors + ": " + deep + ": nested deeper than " +
                             std::to_string(kMaxJsonDepth) + " levels");
    // Drops the deep tree so that no caller walks it. After a syntax error, by contrast, `out` is
    // left as it was.
    out = nullptr;
    return false;
  }
  return true;
}

namespace {

std::shared_ptr<ParsedFile> ParseDocument(const std::string& text, const std::string& path,
                                          std::string* error) {
  nlohmann::json doc;
  if (!ParseJsonText(text, path, doc, error)) return nullptr;
  auto set = [&](const std::string& ptr, const std::string& e) {
    if (error) *error = At(path, ptr, e);
    return nullptr;
  };
  if (!doc.is_object())
    return set("", codec::Expected("an object with \"root\" or \"objects\"", doc));
  auto file = std::make_shared<ParsedFile>();
  file->path = path;
  Parser parser(path);
  bool hasRoot = doc.contains("root"), hasObjects = doc.contains("objects");
  // Equal flags mean both keys or neither, so one test covers the two mistakes.
  if (hasRoot == hasObjects)
    return set("", hasRoot ? "a file has \"root\" (a template) or \"objects\" (a scene), not both"
                           : "expected \"root\" (a template) or \"objects\" (a scene)");
  for (auto& [key, v] : doc.items()) {
    if (key == "root") {
      file->isTemplate = true;
      file->roots.resize(1);
      if (!parser.Object(v, "/root", file->roots[0])) break;
    } else if (key == "objects") {
      if (!v.is_array()) return set("/objects", codec::Expected("an array", v));
      file->roots.resize(v.size());
      // This break leaves only the inner loop; the error test after the key chain ends the outer
      // one.
      for (size_t i = 0; i < v.size(); ++i)
        if (!parser.Object(v[i], "/objects/" + std::to_string(i), file->roots[i])) break;
    } else if (key == "name") {
      if (!v.is_string()) return set("/name", codec::Expected("a string", v));
      file->sceneName = v.get<std::string>();
    } else if (key == "generated") {
      // Names the generator that wrote the file; the game has no use for it.
      if (!v.is_string()) return set("/generated", codec::Expected("a string", v));
    } else {
      return set("/" + Escape(key), "unknown key '" + key + "'");
    }
    if (!parser.error().empty()) break;
  }
  if (!parser.error().empty()) {
    if (error) *error = parser.error();
    return nullptr;
  }
  file->objectCount = parser.count();
  return file;
}

}  // namespace

std::shared_ptr<ParsedFile> ParseDataText(const std::string& text, const std::string& path,
                                          std::string* error) {
  auto file = ParseDocument(text, path, error);
  // Errors quote the file's keys and values: one printable line, whatever they hold.
  if (!file && error) *error = PrintableLine(std::move(*error));
  return file;
}

std::shared_ptr<ParsedFile> ParseDataFile(const std::string& path, std::string* error) {
  std::string text;
  if (!ReadTextFile(path, text, error)) return nullptr;
  return ParseDataText(text, path, error);
}

bool BuildObjects(const ParsedFile& file, Scene* scene, Transform* parent,
                  std::vector<GameObject*>& roots, std::string* error) {
  // The parent's engine wins over the current one. It is then made current, so that LoadAsset
  // takes assets from the engine that owns the objects.
  Engine& eng = parent ? parent->gameObject()->engine() : Engine::Current();
  Engine::CurrentScope current(eng);
  roots.clear();
  // Objects are made in a scene of their own until the whole file has been read, so a failure
  // can take back exactly what this file made.
  Scene staging;
  staging.name = file.path;
  // Both ways out below must reach EndBatch.
  eng.BeginBatch();
  BuildContext ctx(file.path, parent ? parent->gameObject() : nullptr);
  Builder builder(eng, &staging);
  std::vector<GameObject*> built;
  std::string err;
  for (const ParsedObject& n : file.roots) {
    GameObject* go = builder.Node(n, ctx, nullptr, &err);
    if (!go) break;
    built.push_back(go);
  }
  // Runs while everything is still in the staging scene, so a bad reference can be undone as fully
  // as a failed object.
  if (err.empty()) err = ctx.Resolve();
  if (!err.empty()) {
    eng.DestroySceneObjects(&staging);
    eng.EndBatch();
    if (error) *error = PrintableLine(std::move(err));
    return false;
  }
  // With a parent, its scene is used and `scene` is ignored; with neither, the active scene takes
  // the objects.
  Scene* target = parent ? parent->gameObject()->scene() : scene;
  if (!target) target = eng.scenes().activeScene();
  for (GameObject* go : built) {
    // The staging scene ends with this function, so the objects must have left it by then.
    go->SetScene(target);
    if (parent) go->transform()->SetParent(parent, false);
  }
  // Filled before the batch ends, so the list is complete by the time the new objects awake.
  roots = std::move(built);
  eng.EndBatch();
  return true;
}

}  // namespace engine
