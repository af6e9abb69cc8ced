/*
 * Decodes an object stream into a Graph in two passes. The first reads the records in stream
 * order, nested ones by recursion, and stores each object under its id. The second, begun by the
 * message end, checks references against the declared types and then looks for cycles. An inline
 * record becomes a reference to its own id, so the second pass treats it like a written reference.
 * The first failure fills the error and travels up through the callers as false. The type names
 * that are built here and those that are compared piece by piece must agree.
 */
#include <cstring>
#include <limits>

#include "progress/nrbf_graph.h"

namespace game::nrbf {
namespace {

// Class members cost at least a byte each in the stream, except where a run of nulls stands for
// several. Bounding the values we spread out keeps a small hostile stream from making us allocate
// far more than it holds.
constexpr size_t kValuesPerInputByte = 4;

// Also used in failure texts. An element declared as a PrimitiveArray of Int32 gives
// "System.Int32[]"; the brackets of the array that holds it are added by TypeName. EatElement
// compares against the same spellings, so a change here needs the same change there.
std::string ElementTypeName(const MemberType& t) {
  switch (t.binary) {
    case BinaryType::Primitive:
      return std::string("System.") + PrimitiveName(t.primitive);
    case BinaryType::String:
      return "System.String";
    case BinaryType::Object:
      return "System.Object";
    case BinaryType::SystemClass:
    case BinaryType::Class:
      return std::string(t.className);
    case BinaryType::ObjectArray:
      return "System.Object[]";
    case BinaryType::StringArray:
      return "System.String[]";
    case BinaryType::PrimitiveArray:
      return std::string("System.") + PrimitiveName(t.primitive) + "[]";
  }
  return "?";
}

// A cursor over the bytes: pos_ is the next unread one, and each advance follows a check against
// Remaining, so pos_ cannot pass the end and the subtraction in Remaining cannot wrap. A read that
// returns false has filled error_; the caller must pass the false on, since the graph is then half
// built.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, Graph& graph, DecodeError& error)
      : bytes_(bytes), g_(graph), error_(error) {
    // A stream of 100 bytes may spread out 100 * 4 + 64 = 464 values.
    valueBudget_ = bytes.size() * kValuesPerInputByte + 64;
    // Enough for a progress file without growing.
    g_.objects.reserve(16);
    g_.classes.reserve(4);
  }

  // Reads top-level records until the message end. Only libraries and object records may stand
  // here: a bare reference or null reaches ReadObjectRecord, which refuses its kind.
  bool Run() {
    if (!ReadHeader()) return false;
    for (;;) {
      const size_t start = pos_;
      uint8_t kind = 0;
      if (!ReadU8(kind, "the stream ends before the message end")) return false;
      switch (static_cast<RecordType>(kind)) {
        case RecordType::MessageEnd:
          if (pos_ != bytes_.size())
            return Fail(pos_,
                        std::to_string(bytes_.size() - pos_) + " bytes follow the message end");
          // References are checked only now, because one may name an object whose record comes
          // later in the stream.
          return Resolve();
        case RecordType::BinaryLibrary:
          if (!ReadLibrary(start)) return false;
          break;
        default: {
          // The id is not used at this level: the object is already in the graph, and the root is
          // looked up by the id from the header.
          int32_t id = 0;
          if (!ReadObjectRecord(kind, start, 0, id)) return false;
        }
      }
    }
  }

 private:
  // Returns false in every case, so a reader can report and leave in one statement. The offset
  // counts from the start of the stream.
  bool Fail(size_t offset, std::string reason) {
    error_.offset = offset;
    error_.reason = std::move(reason);
    return false;
  }

  size_t Remaining() const { return bytes_.size() - pos_; }

  // The failure texts are built out of line so that the reading paths stay small and inlined.
  [[gnu::noinline, gnu::cold]] bool FailNeed(size_t n, const char* what) {
    return Fail(pos_, std::string(what) + ": needs " + std::to_string(n) + " bytes, " +
                          std::to_string(Remaining()) + " remain");
  }
  [[gnu::noinline, gnu::cold]] bool FailNumber(size_t at, const char* what, int32_t v,
                                               const char* problem) {
    return Fail(at, std::string(what) + " " + std::to_string(v) + problem);
  }
  [[gnu::noinline, gnu::cold]] bool FailText(size_t at, const char* what) { return Fail(at, what); }

  bool Need(size_t n, const char* what) {
    if (Remaining() < n) [[unlikely]]
      return FailNeed(n, what);
    return true;
  }

  // Here the text passed in is the whole failure message, while Need and ReadI32 take the name of
  // a field and add the byte counts to it.
  bool ReadU8(uint8_t& v, const char* what) {
    if (Remaining() < 1) [[unlikely]]
      return FailText(pos_, what);
    v = bytes_[pos_++];
    return true;
  }

  bool ReadI32(int32_t& v, const char* what) {
    if (!Need(4, what)) [[unlikely]]
      return false;
    // Built byte by byte, lowest first, so the result does not depend on the machine's byte order
    // or alignment: 2A 01 00 00 gives 298.
    uint32_t u = uint32_t{bytes_[pos_]} | uint32_t{bytes_[pos_ + 1]} << 8 |
                 uint32_t{bytes_[pos_ + 2]} << 16 | uint32_t{bytes_[pos_ + 3]} << 24;
    std::memcpy(&v, &u, 4);
    pos_ += 4;
    return true;
  }

  // The number is already consumed when its sign is checked, so pos_ - 4 points the error back at
  // its first byte. Zero passes: a class may have no members and an array no elements.
  bool ReadCount(int32_t& v, const char* what) {
    if (!ReadI32(v, what)) [[unlikely]]
      return false;
    if (v < 0) [[unlikely]]
      return FailNumber(pos_ - 4, what, v, " is negative");
    return true;
  }

  // Object, reference, metadata and library ids come through here, so a library id of 0 in a
  // ClassInfo can only mean that the record named no library.
  bool ReadId(int32_t& v, const char* what) {
    if (!ReadI32(v, what)) [[unlikely]]
      return false;
    if (v <= 0) [[unlikely]]
      return FailNumber(pos_ - 4, what, v, " is not positive");
    return true;
  }

  [[gnu::noinline, gnu::cold]] bool FailStringLength(size_t at, const char* what, uint32_t length) {
    return Fail(at, std::string(what) + " claims " + std::to_string(length) + " bytes, " +
                        std::to_string(Remaining()) + " remain");
  }

  // A length-prefixed UTF-8 string with the 7-bit variable-length prefix.
  bool ReadString(std::string_view& s, const char* what) {
    // Keeps the start of the length prefix, so that a bad length is reported where the string
    // begins and not behind the prefix.
    const size_t at = pos_;
    // Names and short texts: a one-byte length that the bytes left cover.
    if (Remaining() > 0 && bytes_[pos_] < 0x80 && bytes_[pos_] < Remaining()) [[likely]] {
      // The strict comparison above leaves room for the length byte itself: a length of 5 needs 6
      // bytes left. The view points into the input, and no text is copied.
      s = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_ + 1), bytes_[pos_]);
      pos_ += 1 + bytes_[pos_];
      return true;
    }
    uint32_t length = 0;
    // Each byte gives seven bits, lowest group first, and a set high bit announces another byte:
    // 80 01 gives 0 + (1 << 7) = 128.
    for (int i = 0;; ++i) {
      uint8_t b = 0;
      if (!ReadU8(b, "the stream ends inside a string length")) [[unlikely]]
        return false;
      // Four bytes give 28 bits, so the fifth may add only three more and the length stays within
      // 31 bits. The limit also rules out a high bit in the fifth byte, so the loop ends there at
      // the latest.
      if (i == 4 && b > 0x07) [[unlikely]]
        return Fail(at, std::string("the length of ") + what + " is too large");
      length |= uint32_t{b & 0x7Fu} << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (length > Remaining()) [[unlikely]]
      return FailStringLength(at, what, length);
    s = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  // The header is 17 bytes: the kind, then root id, header id, major and minor version as four
  // Int32. The header id is read only to move past it.
  bool ReadHeader() {
    uint8_t kind = 0;
    if (!ReadU8(kind, "the stream is empty")) return false;
    if (kind != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      return Fail(0, "the stream does not start with a serialization header (record kind " +
                         std::to_string(kind) + ")");
    int32_t headerId = 0, major = 0, minor = 0;
    if (!ReadI32(g_.rootId, "header root id") || !ReadI32(headerId, "header id")) return false;
    const size_t versionAt = pos_;
    if (!ReadI32(major, "header major version") || !ReadI32(minor, "header minor version"))
      return false;
    if (major != 1 || minor != 0)
      return Fail(versionAt, "unsupported stream version " + std::to_string(major) + "." +
                                 std::to_string(minor));
    // The root id stands right after the kind byte, hence offset 1. Whether an object with that id
    // exists can only be told in Resolve, after the last record.
    if (g_.rootId <= 0) return Fail(1, "root id " + std::to_string(g_.rootId) + " is not positive");
    return true;
  }

  bool ReadLibrary(size_t start) {
    Library lib;
    if (!ReadId(lib.id, "library id") || !ReadString(lib.name, "library name")) return false;
    for (const Library& l : g_.libraries)
      if (l.id == lib.id) return Fail(start, "library id " + std::to_string(lib.id) + " repeats");
    g_.libraries.push_back(lib);
    return true;
  }

  // Only libraries read so far count, so a library record must come before the first class or
  // member type that names it. That is why ReadValueRecord accepts library records ahead of a
  // value.
  bool CheckLibrary(int32_t id, size_t at) {
    for (const Library& l : g_.libraries)
      if (l.id == id) return true;
    return Fail(at, "library id " + std::to_string(id) + " has no library record before it");
  }

  bool ReadPrimitiveType(PrimitiveType& t, bool allowStringAndNull) {
    const size_t at = pos_;
    uint8_t code = 0;
    if (!ReadU8(code, "the stream ends inside a type code")) return false;
    if (!IsPrimitiveType(code) ||
        (!allowStringAndNull && (code == static_cast<uint8_t>(PrimitiveType::Null) ||
                                 code == static_cast<uint8_t>(PrimitiveType::String))))
      return Fail(at, "invalid primitive type code " + std::to_string(code));
    t = static_cast<PrimitiveType>(code);
    return true;
  }

  // The type code of a member or element and its additional information.
  bool ReadBinaryType(MemberType& t) {
    const size_t at = pos_;
    uint8_t code = 0;
    if (!ReadU8(code, "the stream ends inside a type code")) return false;
    // Checked before the cast, so that the switches over BinaryType meet only its eight values.
    if (code > 7) return Fail(at, "invalid member type code " + std::to_string(code));
    t.binary = static_cast<BinaryType>(code);
    return true;
  }

  // Takes up where ReadBinaryType stopped and depends on the code it stored. String, Object,
  // ObjectArray and StringArray have no additional information, so nothing is consumed for them.
  bool ReadAdditionalInfo(MemberType& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return ReadPrimitiveType(t.primitive, false);
      case BinaryType::SystemClass:
        return ReadString(t.className, "class type name");
      case BinaryType::Class: {
        if (!ReadString(t.className, "class type name")) return false;
        const size_t at = pos_;
        return ReadId(t.libraryId, "class type library id") && CheckLibrary(t.libraryId, at);
      }
      default:
        return true;
    }
  }

  // A primitive value stored raw, with no record kind before it.
  bool ReadPrimitive(PrimitiveType type, Value& v) {
    v.kind = Value::Kind::Primitive;
    v.primitive = type;
    v.offset = pos_;
    switch (type) {
      case PrimitiveType::String:
      case PrimitiveType::Decimal:
        return ReadString(v.text, "primitive text");
      case PrimitiveType::Char: {
        uint8_t lead = 0;
        if (!ReadU8(lead, "the stream ends inside a char")) return false;
        // The lead byte tells the length of the UTF-8 sequence: C3 starts two bytes, E2 three, F0
        // four. A continuation byte such as 80 cannot lead and gives 0.
        const size_t n = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
        if (n == 0) return Fail(v.offset, "invalid UTF-8 char");
        // The lead byte is already consumed, so n - 1 more are needed, while the view below starts
        // at v.offset to take the lead byte in.
        if (!Need(n - 1, "char")) return false;
        v.text = std::string_view(reinterpret_cast<const char*>(bytes_.data() + v.offset), n);
        pos_ += n - 1;
        return true;
      }
      case PrimitiveType::Null:
        v.kind = Value::Kind::Null;
        return true;
      default: {
        const size_t n = PrimitiveSize(type);
        if (!Need(n, PrimitiveName(type))) return false;
        uint64_t bits = 0;
        // The high bytes that a type does not use stay zero and no sign is extended: an Int32 of
        // -1 gives 0x00000000FFFFFFFF, so it must be narrowed to 32 bits before its sign is read.
        for (size_t i = 0; i < n; ++i) bits |= uint64_t{bytes_[pos_ + i]} << (8 * i);
        v.bits = bits;
        pos_ += n;
        return true;
      }
    }
  }

  // Must be called before the storage grows. A ClassWithId record of 9 bytes and a null run of 5
  // can ask for as many values as its class has members, and a stream can repeat that pair many
  // times.
  bool TakeValues(size_t n, size_t at) {
    if (n > valueBudget_) return Fail(at, "more values than a stream of this size can hold");
    valueBudget_ -= n;
    return true;
  }

  // A value that stands as a record: an object record (stored in the graph and taken by id), a
  // boxed primitive, a reference, a null or a run of nulls. Library records may come first.
  bool ReadValueRecord(const MemberType& declared, int depth, Value& v) {
    for (;;) {
      const size_t start = pos_;
      uint8_t kind = 0;
      if (!ReadU8(kind, "the stream ends where a value should stand")) return false;
      v = Value{};
      v.offset = start;
      switch (static_cast<RecordType>(kind)) {
        case RecordType::BinaryLibrary:
          if (!ReadLibrary(start)) return false;
          // Goes round the loop again instead of leaving the switch: a library is not a value, so
          // the value is still to come.
          continue;
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType type;
          if (!ReadPrimitiveType(type, false)) return false;
          // Only an Object slot may hold a boxed primitive. A slot declared Primitive does not
          // come here, since ReadClass and ReadArray read it raw.
          if (declared.binary != BinaryType::Object)
            return Fail(start, "a boxed " + std::string(PrimitiveName(type)) + " stands where a " +
                                   ElementTypeName(declared) + " is declared");
          if (!ReadPrimitive(type, v)) return false;
          // ReadPrimitive set the offset behind the kind and the type code; this puts it back to
          // the start of the record, as for the other kinds of value.
          v.offset = start;
          return true;
        }
        case RecordType::MemberReference:
          v.kind = Value::Kind::Reference;
          return ReadId(v.ref, "referenced object id");
        case RecordType::ObjectNull:
          v.kind = Value::Kind::Null;
          return true;
        case RecordType::ObjectNullMultiple256: {
          uint8_t n = 0;
          if (!ReadU8(n, "the stream ends inside a run of nulls")) return false;
          v.kind = Value::Kind::Null;
          v.count = n;
          return NonEmptyRun(v, start);
        }
        case RecordType::ObjectNullMultiple: {
          int32_t n = 0;
          if (!ReadCount(n, "null run length")) return false;
          v.kind = Value::Kind::Null;
          v.count = static_cast<uint32_t>(n);
          return NonEmptyRun(v, start);
        }
        case RecordType::SerializedStreamHeader:
        case RecordType::MessageEnd:
          return Fail(start,
                      "record kind " + std::to_string(kind) + " stands where a value should");
        default:
          // ReadObjectRecord writes the new object's id into v.ref, so the slot ends up just like
          // one filled by a MemberReference record. Unknown kinds are refused there too.
          v.kind = Value::Kind::Reference;
          return ReadObjectRecord(kind, start, depth, v.ref);
      }
    }
  }

  // A run of length 0 would use up bytes without filling anything: ReadArray would store a value
  // and make no progress, and ReadClass would take it for a single null.
  bool NonEmptyRun(const Value& v, size_t start) {
    if (v.count == 0) return Fail(start, "a run of nulls of length 0");
    return true;
  }

  // Reserves the object's slot under its id so that nested records cannot take the same id.
  bool Register(int32_t id, size_t start, uint32_t& slot) {
    // Objects are named by position and not by pointer, because a nested record that registers
    // itself may move the whole vector.
    slot = static_cast<uint32_t>(g_.objects.size());
    if (!g_.index.Insert(id, slot))
      return Fail(start, "object id " + std::to_string(id) + " repeats");
    g_.objects.emplace_back();
    return true;
  }

  // Stores one object and hands back its id. Depth is 0 at top level and grows by one for each
  // enclosing record: depth 64 is still read, 65 is refused. This bounds the recursion that runs
  // through ReadClass or ReadArray and ReadValueRecord back to here.
  bool ReadObjectRecord(uint8_t kind, size_t start, int depth, int32_t& id) {
    if (depth > kMaxDepth)
      return Fail(start, "records nest deeper than " + std::to_string(kMaxDepth));
    switch (static_cast<RecordType>(kind)) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ReadClass(static_cast<RecordType>(kind), start, depth, id);
      case RecordType::BinaryObjectString: {
        Object o;
        o.kind = Object::Kind::String;
        o.offset = start;
        uint32_t slot;
        if (!ReadId(o.id, "string object id") || !Register(o.id, start, slot) ||
            !ReadString(o.text, "string value"))
          return false;
        id = o.id;
        g_.objects[slot] = std::move(o);
        return true;
      }
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return ReadArray(static_cast<RecordType>(kind), start, depth, id);
      default:
        return Fail(start, "unknown or unsupported record kind " + std::to_string(kind));
    }
  }

  // Reads the metadata, or finds it by id, and then the member values. The object is built in a
  // local and moved into its slot at the end, since reading the values may move the objects
  // vector.
  bool ReadClass(RecordType kind, size_t start, int depth, int32_t& id) {
    Object o;
    o.kind = Object::Kind::Class;
    o.offset = start;
    uint32_t slot;
    if (!ReadId(o.id, "class object id") || !Register(o.id, start, slot)) return false;
    id = o.id;

    if (kind == RecordType::ClassWithId) {
      const size_t at = pos_;
      int32_t metadataId = 0;
      if (!ReadId(metadataId, "metadata id")) return false;
      // Only records that carried their own names are in this map. The id of another ClassWithId
      // record is therefore refused, even though an object with that id exists.
      const uint32_t cls = classById_.Find(metadataId);
      if (cls == IdMap::kNone)
        return Fail(
            at, "metadata id " + std::to_string(metadataId) + " names no class record before it");
      o.classIndex = cls;
    } else {
      ClassInfo info;
      info.objectId = o.id;
      int32_t count = 0;
      if (!ReadString(info.name, "class name") || !ReadCount(count, "member count")) return false;
      // Each member name takes at least its length byte, so a larger count cannot be true. The
      // check must come before the two resizes below, which would otherwise allocate whatever the
      // number asks for.
      if (static_cast<size_t>(count) > Remaining())
        return Fail(pos_ - 4, "member count " + std::to_string(count) + " exceeds the " +
                                  std::to_string(Remaining()) + " bytes that remain");
      info.firstMember = static_cast<uint32_t>(g_.memberNames.size());
      info.memberCount = static_cast<uint32_t>(count);
      g_.memberNames.resize(info.firstMember + info.memberCount);
      g_.memberTypes.resize(info.firstMember + info.memberCount);
      // Plain pointers hold here because nothing in the loops below grows these two vectors. They
      // must not be used once member values are read: a nested class record resizes both.
      std::string_view* names = g_.memberNames.data() + info.firstMember;
      MemberType* types = g_.memberTypes.data() + info.firstMember;
      for (uint32_t i = 0; i < info.memberCount; ++i)
        if (!ReadString(names[i], "member name")) return false;
      // Without types the entries keep their default, Object, so each member is then read as a
      // record and none as a raw primitive.
      info.hasTypes = kind == RecordType::SystemClassWithMembersAndTypes ||
                      kind == RecordType::ClassWithMembersAndTypes;
      if (info.hasTypes) {
        // The codes of all members come first and the additional information of all members after
        // them, so the two loops cannot be merged.
        for (uint32_t i = 0; i < info.memberCount; ++i)
          if (!ReadBinaryType(types[i])) return false;
        for (uint32_t i = 0; i < info.memberCount; ++i)
          if (!ReadAdditionalInfo(types[i])) return false;
      }
      if (kind == RecordType::ClassWithMembers || kind == RecordType::ClassWithMembersAndTypes) {
        const size_t at = pos_;
        if (!ReadId(info.libraryId, "class library id") || !CheckLibrary(info.libraryId, at))
          return false;
      }
      o.classIndex = static_cast<uint32_t>(g_.classes.size());
      g_.classes.push_back(info);
      // Entered before the values are read, so a record nested in this object can already use its
      // metadata.
      classById_.Insert(o.id, o.classIndex);
    }

    const ClassInfo info = g_.classes[o.classIndex];  // a copy: nested records grow g_.classes
    const size_t members = info.memberCount;
    if (!TakeValues(members, start)) return false;
    // The block for the members is claimed before any of them is read. Nested records add their
    // values behind it, so it stays in one piece.
    o.firstValue = static_cast<uint32_t>(g_.values.size());
    o.valueCount = info.memberCount;
    g_.values.resize(o.firstValue + members);
    // Indices, not references, into the flat vectors: nested records may grow them.
    for (size_t i = 0; i < members; ++i) {
      const MemberType type = g_.memberTypes[info.firstMember + i];
      Value v;
      // A primitive member is stored raw, with no kind byte before it; the other members stand as
      // records.
      if (type.binary == BinaryType::Primitive) {
        if (!ReadPrimitive(type.primitive, v)) return false;
        g_.values[o.firstValue + i] = v;
        continue;
      }
      if (!ReadValueRecord(type, depth + 1, v)) return false;
      if (v.kind == Value::Kind::Null && v.count > 1) {
        if (v.count > members - i)
          return Fail(v.offset, "a run of " + std::to_string(v.count) +
                                    " nulls covers more than the " + std::to_string(members - i) +
                                    " members left");
        // The run is spread out so that value i belongs to member i, which Resolve relies on. Each
        // entry starts from a fresh Value, whose count is 1.
        for (size_t k = i; k < i + v.count; ++k) {
          // A primitive member has bytes of its own in the stream, so a run that covered it would
          // shift the reading of everything after it.
          if (g_.memberTypes[info.firstMember + k].binary == BinaryType::Primitive)
            return Fail(v.offset, "a run of nulls covers a primitive member");
          Value& slotValue = g_.values[o.firstValue + k];
          slotValue = Value{};
          slotValue.offset = v.offset;
        }
        // The loop's own step adds the last one: a run of 3 at member 1 fills members 1 to 3, i
        // becomes 3, and the next read is for member 4.
        i += v.count - 1;
        continue;
      }
      g_.values[o.firstValue + i] = v;
    }
    // Until now the slot held a default Object. A nested record may still refer to this id, since
    // the target is not looked at before Resolve.
    g_.objects[slot] = std::move(o);
    return true;
  }

  // The two layouts differ only in their headers: a BinaryArray gives kind, rank, lengths and
  // element type, the other records a length and, for primitives, a type code. After that,
  // elements are either one raw block or a list of values.
  bool ReadArray(RecordType kind, size_t start, int depth, int32_t& id) {
    Object o;
    o.offset = start;
    uint32_t slot;
    if (!ReadId(o.id, "array object id") || !Register(o.id, start, slot)) return false;
    id = o.id;

    if (kind == RecordType::BinaryArray) {
      const size_t typeAt = pos_;
      uint8_t arrayType = 0;
      int32_t rank = 0;
      if (!ReadU8(arrayType, "the stream ends inside an array record")) return false;
      if (arrayType > 5) return Fail(typeAt, "invalid array kind " + std::to_string(arrayType));
      o.arrayType = static_cast<BinaryArrayType>(arrayType);
      const size_t rankAt = pos_;
      if (!ReadI32(rank, "array rank")) return false;
      if (rank < 1 || rank > 32)
        return Fail(rankAt, "array rank " + std::to_string(rank) + " is not 1 to 32");
      // Jagged arrays count as one-dimensional as well: their elements are arrays with records of
      // their own.
      const bool single =
          o.arrayType == BinaryArrayType::Single || o.arrayType == BinaryArrayType::SingleOffset ||
          o.arrayType == BinaryArrayType::Jagged || o.arrayType == BinaryArrayType::JaggedOffset;
      if (single && rank != 1)
        return Fail(rankAt, "a single-dimension array of rank " + std::to_string(rank));
      // Kinds 3 to 5 carry a lower bound per dimension after the lengths, so rank 2 takes 16 bytes
      // there instead of 8.
      const bool offsets = arrayType >= 3;
      if (!Need(static_cast<size_t>(rank) * (offsets ? 8 : 4), "array dimensions")) return false;
      o.rank = static_cast<uint8_t>(rank);
      uint64_t total = 1;
      for (int32_t i = 0; i < rank; ++i) {
        int32_t length = 0;
        if (!ReadCount(length, "array length")) return false;
        // Both factors are below 2^31, because the total was checked in the round before. The
        // product therefore fits in 64 bits and the check below sees its true value. One dimension
        // of length 0 makes the total 0.
        total *= static_cast<uint64_t>(length);
        if (total > std::numeric_limits<int32_t>::max())
          return Fail(rankAt, "the array holds more than 2^31 elements");
      }
      if (offsets)
        for (int32_t i = 0; i < rank; ++i) {
          int32_t lowerBound = 0;
          // Read only to move past it: the graph keeps no lower bounds.
          if (!ReadI32(lowerBound, "array lower bound")) return false;
        }
      o.length = total;
      if (!ReadBinaryType(o.element) || !ReadAdditionalInfo(o.element)) return false;
    } else {
      int32_t length = 0;
      if (!ReadCount(length, "array length")) return false;
      o.arrayType = BinaryArrayType::Single;
      o.rank = 1;
      o.length = static_cast<uint64_t>(length);
      if (kind == RecordType::ArraySinglePrimitive) {
        o.element.binary = BinaryType::Primitive;
        if (!ReadPrimitiveType(o.element.primitive, false)) return false;
      } else {
        o.element.binary =
            kind == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
      }
    }

    if (o.element.binary == BinaryType::Primitive) {
      o.kind = Object::Kind::PrimitiveArray;
      const size_t dataAt = pos_;
      const size_t size = PrimitiveSize(o.element.primitive);
      if (size != 0) {
        // Compares whole elements: with 10 bytes left and a size of 4, 10 / 4 = 2 elements fit and
        // a length of 3 fails.
        if (o.length > Remaining() / size)
          return Fail(dataAt, "array of " + std::to_string(o.length) + " " +
                                  PrimitiveName(o.element.primitive) + " exceeds the " +
                                  std::to_string(Remaining()) + " bytes that remain");
        pos_ += static_cast<size_t>(o.length) * size;
      } else {
        // Char and Decimal elements vary in size: walk them.
        if (o.length > Remaining())
          return Fail(dataAt, "array of " + std::to_string(o.length) + " elements exceeds the " +
                                  std::to_string(Remaining()) + " bytes that remain");
        for (uint64_t i = 0; i < o.length; ++i) {
          // The decoded value is dropped. The walk only finds where the block ends, and raw then
          // covers it from the first element.
          Value v;
          if (!ReadPrimitive(o.element.primitive, v)) return false;
        }
      }
      o.raw = bytes_.subspan(dataAt, pos_ - dataAt);
    } else {
      o.kind = Object::Kind::Array;
      // Elements gather on a stack first: records nested in them add values of their own.
      const size_t base = g_.scratch.size();
      uint64_t filled = 0;
      while (filled < o.length) {
        Value v;
        if (!ReadValueRecord(o.element, depth + 1, v)) return false;
        // A run of nulls fills as many elements as it counts, any other value one. A run may end
        // exactly at the last element but not go beyond it.
        const uint64_t n = v.kind == Value::Kind::Null ? v.count : 1;
        if (n > o.length - filled)
          return Fail(v.offset,
                      "a run of " + std::to_string(n) + " nulls passes the end of the array");
        filled += n;
        // A run costs one value however long it is. An array of 1000 nulls in one run has length
        // 1000 and valueCount 1, so code that looks for an element by index must add up the
        // counts.
        if (!TakeValues(1, v.offset)) return false;
        g_.scratch.push_back(v);
      }
      // Taken only after the loop: nested records have appended their values by now, and this
      // array's block starts behind them.
      o.firstValue = static_cast<uint32_t>(g_.values.size());
      o.valueCount = static_cast<uint32_t>(g_.scratch.size() - base);
      g_.values.insert(g_.values.end(), g_.scratch.begin() + static_cast<ptrdiff_t>(base),
                       g_.scratch.end());
      // Drops this array's elements, which puts those of an enclosing array, still being filled,
      // back on top of the stack.
      g_.scratch.resize(base);
    }
    g_.objects[slot] = std::move(o);
    return true;
  }

  // Does an object fit the declared type of the slot that refers to it?
  bool Fits(const MemberType& declared, const Object& target) const {
    switch (declared.binary) {
      case BinaryType::Object:
        return true;
      case BinaryType::String:
        return target.kind == Object::Kind::String;
      // The element type must be Object itself: an array declared to hold strings does not fit
      // here.
      case BinaryType::ObjectArray:
        return target.kind == Object::Kind::Array && target.IsSingleDimension() &&
               target.element.binary == BinaryType::Object;
      case BinaryType::StringArray:
        return target.kind == Object::Kind::Array && target.IsSingleDimension() &&
               target.element.binary == BinaryType::String;
      case BinaryType::PrimitiveArray:
        return target.kind == Object::Kind::PrimitiveArray && target.IsSingleDimension() &&
               target.element.primitive == declared.primitive;
      case BinaryType::SystemClass:
      case BinaryType::Class:
        // A class slot may hold a class derived from the declared one, so any class object fits
        // unless an array type is declared; strings and arrays must match by name.
        if (target.kind == Object::Kind::Class)
          return declared.className.empty() || declared.className.back() != ']';
        return HasTypeName(g_, target, declared.className);
      case BinaryType::Primitive:
        // Primitive slots are read raw and hold no references, so no target can fit one.
        return false;
    }
    return false;
  }

  // Inline records pass through here too, because ReadValueRecord turned them into references. For
  // them this is the first comparison with the declared type.
  bool CheckReference(const MemberType& declared, const Value& v) {
    const Object* target = g_.Find(v.ref);
    if (target == nullptr)
      return Fail(v.offset,
                  "reference to object " + std::to_string(v.ref) + ", which the stream lacks");
    if (!Fits(declared, *target))
      return Fail(v.offset, "reference to object " + std::to_string(v.ref) + " of type " +
                                TypeName(g_, *target) + " where " + ElementTypeName(declared) +
                                " is declared");
    return true;
  }

  // Checks the references of all stored objects, also of those the root does not reach. Strings
  // and primitive arrays hold none. This must be finished before CheckAcyclic, which uses the
  // positions it finds without testing for a missing target.
  bool Resolve() {
    for (const Object& o : g_.objects) {
      if (o.kind == Object::Kind::Class) {
        const auto types = g_.MemberTypes(g_.ClassOf(o));
        const auto values = g_.ValuesOf(o);
        for (size_t i = 0; i < values.size(); ++i)
          if (values[i].kind == Value::Kind::Reference && !CheckReference(types[i], values[i]))
            return false;
      } else if (o.kind == Object::Kind::Array) {
        for (const Value& v : g_.ValuesOf(o))
          if (v.kind == Value::Kind::Reference && !CheckReference(o.element, v)) return false;
      }
    }
    if (g_.Root() == nullptr)
      return Fail(1, "root object " + std::to_string(g_.rootId) + " is not in the stream");
    return CheckAcyclic();
  }

  // Depth-first from the root over references: refuses cycles and chains longer than kMaxDepth.
  bool CheckAcyclic() {
    // kOnPath marks the objects between the root and the current one, kDone those whose values
    // have all been followed.
    enum : uint8_t { kUnseen, kOnPath, kDone };
    std::vector<uint8_t>& state = g_.visitState;
    state.assign(g_.objects.size(), kUnseen);
    std::vector<Graph::PathStep>& path = g_.path;
    path.clear();
    const uint32_t root = g_.index.Find(g_.rootId);
    path.push_back({root, 0});
    state[root] = kOnPath;
    // The path is a stack of its own instead of recursion; each step remembers which value comes
    // next. Objects without values, such as strings, are done at the first look.
    while (!path.empty()) {
      Graph::PathStep& f = path.back();
      const Object& o = g_.objects[f.object];
      if (f.next == o.valueCount) {
        state[f.object] = kDone;
        path.pop_back();
        continue;
      }
      // The step is advanced here, before the push below: push_back may move the path and leave f
      // dangling, so f must not be touched after it.
      const Value& v = g_.values[o.firstValue + f.next++];
      if (v.kind != Value::Kind::Reference) continue;
      const uint32_t t = g_.index.Find(v.ref);
      // The target is an ancestor of the current object, or the object itself. With 1 referring to
      // 2 and 2 back to 1, the error stands at the reference in 2.
      if (state[t] == kOnPath)
        return Fail(v.offset, "reference to object " + std::to_string(v.ref) + " closes a cycle");
      // An object that many others share is walked once, which keeps the work in proportion to the
      // number of stored values.
      if (state[t] == kDone) continue;
      // The path counts the root, so with 64 objects on it the next push would be the 65th.
      if (path.size() >= static_cast<size_t>(kMaxDepth))
        return Fail(v.offset, "a chain of references longer than " + std::to_string(kMaxDepth));
      state[t] = kOnPath;
      path.push_back({t, 0});
    }
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  Graph& g_;
  DecodeError& error_;
  size_t valueBudget_ = 0;
  // Class record id to position in Graph::classes. Graph::index holds the same ids but leads to
  // positions in objects, so the two must not be mixed up.
  IdMap classById_;
};

}  // namespace

// The index must be emptied together with the objects: an id left behind would make the same id in
// the next stream look like a repeat. The path and the visit states are not touched here, since
// CheckAcyclic resets them before use.
void Graph::Clear() {
  rootId = 0;
  libraries.clear();
  classes.clear();
  objects.clear();
  index.Clear();
  memberNames.clear();
  memberTypes.clear();
  scratch.clear();  // a failed parse may leave elements behind
  // A big hostile stream must not keep its memory for the rest of the run.
  if (values.capacity() > 4096) values = {};
  if (memberNames.capacity() > 4096) memberNames = {};
  if (memberTypes.capacity() > 4096) memberTypes = {};
  if (objects.capacity() > 1024) objects = {};
  if (scratch.capacity() > 4096) scratch = {};
  values.clear();
}

// The clear must come first: Reader appends to the graph and takes its positions from the current
// sizes.
bool Parse(std::span<const uint8_t> bytes, Graph& out, DecodeError& error) {
  out.Clear();
  return Reader(bytes, out, error).Run();
}

std::string TypeName(const Graph& graph, const Object& object) {
  switch (object.kind) {
    case Object::Kind::Class:
      return std::string(graph.ClassOf(object).name);
    case Object::Kind::String:
      return "System.String";
    default: {
      std::string name = ElementTypeName(object.element);
      // The element's name comes first and this array's brackets after it, so a jagged array of
      // Int32 arrays gives "System.Int32[][]".
      if (object.IsSingleDimension() || object.arrayType == BinaryArrayType::Jagged ||
          object.arrayType == BinaryArrayType::JaggedOffset) {
        name += "[]";
      } else {
        name += '[';
        // One comma fewer than dimensions: rank 2 gives "[,]" and rank 3 "[,,]".
        name.append(object.rank - 1u, ',');
        name += ']';
      }
      return name;
    }
  }
}

}  // namespace game::nrbf

namespace game::nrbf {
namespace {

// Takes the part off the front of the name when it stands there; on a mismatch the name stays as
// it was.
bool Eat(std::string_view& name, std::string_view part) {
  if (!name.starts_with(part)) return false;
  name.remove_prefix(part.size());
  return true;
}

// The comparing counterpart of ElementTypeName. On false the name may be partly eaten, as when
// "System." matches and the type after it does not, so the caller must then give up.
bool EatElement(std::string_view& name, const MemberType& t) {
  switch (t.binary) {
    case BinaryType::Primitive:
      return Eat(name, "System.") && Eat(name, PrimitiveName(t.primitive));
    case BinaryType::String:
      return Eat(name, "System.String");
    case BinaryType::Object:
      return Eat(name, "System.Object");
    case BinaryType::SystemClass:
    case BinaryType::Class:
      return Eat(name, t.className);
    case BinaryType::ObjectArray:
      return Eat(name, "System.Object[]");
    case BinaryType::StringArray:
      return Eat(name, "System.String[]");
    case BinaryType::PrimitiveArray:
      return Eat(name, "System.") && Eat(name, PrimitiveName(t.primitive)) && Eat(name, "[]");
  }
  return false;
}

}  // namespace

// The name is a view passed by value, so eating from it moves only this copy. What TypeName builds
// must match here and nothing else, since Fits decides with this function and reports with the
// other.
bool HasTypeName(const Graph& graph, const Object& object, std::string_view name) {
  switch (object.kind) {
    case Object::Kind::Class:
      return graph.ClassOf(object).name == name;
    case Object::Kind::String:
      return name == "System.String";
    default: {
      if (!EatElement(name, object.element) || !Eat(name, "[")) return false;
      const bool jaggedOrSingle = object.IsSingleDimension() ||
                                  object.arrayType == BinaryArrayType::Jagged ||
                                  object.arrayType == BinaryArrayType::JaggedOffset;
      const size_t commas = jaggedOrSingle ? 0 : object.rank - 1u;
      if (name.size() != commas + 1 || name.back() != ']') return false;
      // With rank 3 the rest must be ",,]": the size is 2 + 1, the bracket stands last, and the
      // first character that is not a comma is at index 2.
      return name.find_first_not_of(',') == commas;
    }
  }
}

}  // namespace game::nrbf
