#pragma once

// The object graph of one MS-NRBF stream as the reader decodes it. Names, strings and primitive
// array contents are views into the decoded bytes: a Graph is valid only while those bytes live.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "progress/nrbf_format.h"

namespace game::nrbf {

/// Declared type of a class member or of the elements of an array.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string_view className;                     // SystemClass and Class
  int32_t libraryId = 0;                          // Class
};

struct ClassInfo {
  int32_t objectId = 0;
  std::string_view name;
  int32_t libraryId = 0;     // 0 for system classes, which name no library
  bool hasTypes = false;     // false: the record gave no types and every member reads as Object
  uint32_t firstMember = 0;  // into Graph::memberNames and Graph::memberTypes
  uint32_t memberCount = 0;
};

struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::None;
  uint32_t count = 1;     // Null in an array: how many elements this run of nulls fills
  int32_t ref = 0;        // Reference: the target's object id (inline records are stored by id)
  uint64_t bits = 0;      // Primitive of fixed size: its bytes, little-endian
  std::string_view text;  // Primitive String and Decimal: the text; Char: its UTF-8 bytes
  size_t offset = 0;      // where the value starts in the stream
};

struct Library {
  int32_t id = 0;
  std::string_view name;
};

struct Object {
  enum class Kind : uint8_t { Class, String, PrimitiveArray, Array };
  Kind kind = Kind::Class;
  int32_t id = 0;
  size_t offset = 0;
  uint32_t classIndex = 0;  // Class: into Graph::classes
  // Into Graph::values. Class: one per member; Array: the elements, runs of nulls kept whole.
  uint32_t firstValue = 0;
  uint32_t valueCount = 0;
  std::string_view text;  // String

  // Arrays (PrimitiveArray and Array).
  BinaryArrayType arrayType = BinaryArrayType::Single;
  uint8_t rank = 1;
  uint64_t length = 0;           // number of elements, all dimensions together
  MemberType element;            // element type
  std::span<const uint8_t> raw;  // PrimitiveArray: the elements as stored

  bool IsSingleDimension() const {
    return rank == 1 &&
           (arrayType == BinaryArrayType::Single || arrayType == BinaryArrayType::SingleOffset);
  }
};

/// Object id -> position. A progress file holds a dozen objects, so a few are kept in a plain
/// list (no allocation per entry); past that a hash map keeps hostile streams linear.
class IdMap {
 public:
  void Clear() {
    small_.clear();
    if (large_.bucket_count() > 1024) {
      large_ = {};
    } else {
      large_.clear();
    }
  }
  /// False when `id` is already there.
  bool Insert(int32_t id, uint32_t slot) {
    if (Find(id) != kNone) return false;
    if (small_.empty()) small_.reserve(kSmall);
    if (small_.size() < kSmall) {
      small_.emplace_back(id, slot);
    } else {
      large_.emplace(id, slot);
    }
    return true;
  }
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t Find(int32_t id) const {
    for (const auto& [k, v] : small_)
      if (k == id) return v;
    if (large_.empty()) return kNone;
    auto it = large_.find(id);
    return it == large_.end() ? kNone : it->second;
  }

 private:
  static constexpr size_t kSmall = 16;
  std::vector<std::pair<int32_t, uint32_t>> small_;
  std::unordered_map<int32_t, uint32_t> large_;
};

struct Graph {
  int32_t rootId = 0;
  std::vector<Library> libraries;
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;
  IdMap index;  // object id -> position in objects
  // Flat storage behind the ranges of ClassInfo and Object: one allocation each, not one per
  // object, and reusable from one decode to the next.
  std::vector<std::string_view> memberNames;
  std::vector<MemberType> memberTypes;
  std::vector<Value> values;
  // The reader's working storage: a stack for array elements and the walk for cycles.
  std::vector<Value> scratch;
  struct PathStep {
    uint32_t object;
    size_t next;
  };
  std::vector<uint8_t> visitState;
  std::vector<PathStep> path;

  std::span<const std::string_view> MemberNames(const ClassInfo& c) const {
    return {memberNames.data() + c.firstMember, c.memberCount};
  }
  std::span<const MemberType> MemberTypes(const ClassInfo& c) const {
    return {memberTypes.data() + c.firstMember, c.memberCount};
  }
  std::span<const Value> ValuesOf(const Object& o) const {
    return {values.data() + o.firstValue, o.valueCount};
  }
  /// Empties the graph, keeping its storage unless a large stream left it big.
  void Clear();

  const Object* Find(int32_t id) const {
    const uint32_t slot = index.Find(id);
    return slot == IdMap::kNone ? nullptr : &objects[slot];
  }
  const Object* Root() const { return Find(rootId); }
  const ClassInfo& ClassOf(const Object& o) const { return classes[o.classIndex]; }
};

/// How deep records may nest inline, and how long a chain of references from the root may be.
inline constexpr int kMaxDepth = 64;

/// Decodes a whole stream: header, records, message end and nothing after it. Checks every length
/// against the bytes that remain, refuses duplicate, non-positive and dangling object ids,
/// references whose target is not of the declared type, and cycles. On failure returns false and
/// fills `error` with the offset and the reason; `out` is then unspecified.
bool Parse(std::span<const uint8_t> bytes, Graph& out, DecodeError& error);

/// The runtime's type name of an object: the class name, "System.String", "System.Int32[]",
/// "GameMode[]", "System.Object[,]".
std::string TypeName(const Graph& graph, const Object& object);
/// TypeName(graph, object) == name, without building the name.
bool HasTypeName(const Graph& graph, const Object& object, std::string_view name);

}  // namespace game::nrbf
