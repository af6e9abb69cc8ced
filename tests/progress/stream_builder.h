/*
 * Appends MS-NRBF records to a byte vector through chained calls, so a reader test can spell out a
 * stream piece by piece. Nothing is checked: ids, counts and order are written as given, which
 * also allows malformed streams. A usual stream runs Header, Library, a class or array record, its
 * values in member order, then End. Calls that open a class or array write only its description,
 * and the caller must supply the values next.
 */
#pragma once

// Hand-made MS-NRBF streams for reader tests: each call appends one record or value.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "progress/nrbf_writer.h"

namespace game::testing {

class StreamBuilder {
 public:
  using R = nrbf::RecordType;
  using B = nrbf::BinaryType;
  using P = nrbf::PrimitiveType;

  // primitive counts only for Primitive and PrimitiveArray members, className only for SystemClass
  // and Class, and libraryId only for Class. The default id 2 matches the one Library() writes.
  struct Member {
    std::string_view name;
    B binary;
    P primitive = P::None;
    std::string_view className = {};
    int32_t libraryId = 2;
  };

  // After the root object's id come the header id and the format's major and minor version, 1 and
  // 0.
  StreamBuilder& Header(int32_t root = 1) {
    W().Record(R::SerializedStreamHeader);
    W().I32(root);
    W().I32(-1);
    W().I32(1);
    W().I32(0);
    return *this;
  }
  StreamBuilder& Library(int32_t id = 2, std::string_view name = "Some.Game, Version=0.9") {
    W().Record(R::BinaryLibrary);
    W().I32(id);
    W().String(name);
    return *this;
  }
  // ClassWithMembersAndTypes (or SystemClassWithMembersAndTypes when libraryId is 0).
  StreamBuilder& Class(int32_t id, std::string_view name, const std::vector<Member>& members,
                       int32_t libraryId = 2) {
    W().Record(libraryId ? R::ClassWithMembersAndTypes : R::SystemClassWithMembersAndTypes);
    W().I32(id);
    W().String(name);
    W().I32(static_cast<int32_t>(members.size()));
    // The format stores members as parallel lists, hence three passes: all names, then all type
    // bytes, then the extra details of those types that have any. Writing each member in one go
    // would give a stream no reader could follow.
    for (const Member& m : members) W().String(m.name);
    for (const Member& m : members) W().Type(m.binary);
    for (const Member& m : members) {
      if (m.binary == B::Primitive || m.binary == B::PrimitiveArray) W().Type(m.primitive);
      if (m.binary == B::SystemClass || m.binary == B::Class) W().String(m.className);
      if (m.binary == B::Class) W().I32(m.libraryId);
    }
    // A system class has no library field at all, so id 0 is left out rather than written.
    if (libraryId) W().I32(libraryId);
    return *this;
  }
  // ClassWithMembers: names only, every value a record.
  StreamBuilder& UntypedClass(int32_t id, std::string_view name,
                              const std::vector<std::string_view>& members, int32_t libraryId = 2) {
    W().Record(R::ClassWithMembers);
    W().I32(id);
    W().String(name);
    W().I32(static_cast<int32_t>(members.size()));
    for (auto m : members) W().String(m);
    W().I32(libraryId);
    return *this;
  }
  // Reuses the member layout of the earlier class whose id is metadataId; only the values follow.
  StreamBuilder& ClassWithId(int32_t id, int32_t metadataId) {
    W().Record(R::ClassWithId);
    W().I32(id);
    W().I32(metadataId);
    return *this;
  }
  StreamBuilder& Bool(bool b) { return U8(b ? 1 : 0); }
  StreamBuilder& Int(int32_t v) {
    W().I32(v);
    return *this;
  }
  StreamBuilder& U64(uint64_t v) {
    W().U64(v);
    return *this;
  }
  StreamBuilder& U8(uint8_t v) {
    W().U8(v);
    return *this;
  }
  // A bare string value with no record header or object id; String() below writes the full record
  // that a Ref can point to.
  StreamBuilder& Text(std::string_view s) {
    W().String(s);
    return *this;
  }
  StreamBuilder& Ref(int32_t id) {
    W().Record(R::MemberReference);
    W().I32(id);
    return *this;
  }
  StreamBuilder& Null() {
    W().Record(R::ObjectNull);
    return *this;
  }
  // The count is a single byte here, so longer runs of nulls need Nulls().
  StreamBuilder& Nulls256(uint8_t n) {
    W().Record(R::ObjectNullMultiple256);
    W().U8(n);
    return *this;
  }
  StreamBuilder& Nulls(int32_t n) {
    W().Record(R::ObjectNullMultiple);
    W().I32(n);
    return *this;
  }
  // Writes the type only; the value is the next call, as in Boxed(P::Int32).Int(5).
  StreamBuilder& Boxed(P type) {
    W().Record(R::MemberPrimitiveTyped);
    W().Type(type);
    return *this;
  }
  StreamBuilder& String(int32_t id, std::string_view s) {
    W().Record(R::BinaryObjectString);
    W().I32(id);
    W().String(s);
    return *this;
  }
  StreamBuilder& Bools(int32_t id, const std::vector<bool>& v) {
    W().Record(R::ArraySinglePrimitive);
    W().I32(id);
    W().I32(static_cast<int32_t>(v.size()));
    W().Type(P::Boolean);
    for (bool b : v) W().U8(b);
    return *this;
  }
  StreamBuilder& Ints(int32_t id, const std::vector<int32_t>& v) {
    W().Record(R::ArraySinglePrimitive);
    W().I32(id);
    W().I32(static_cast<int32_t>(v.size()));
    W().Type(P::Int32);
    for (int32_t x : v) W().I32(x);
    return *this;
  }
  // BinaryArray header; the elements follow as further calls.
  StreamBuilder& ArrayOf(int32_t id, std::vector<int32_t> lengths, B element,
                         std::string_view className = {}, P primitive = P::None,
                         nrbf::BinaryArrayType kind = nrbf::BinaryArrayType::Single) {
    W().Record(R::BinaryArray);
    W().I32(id);
    W().U8(static_cast<uint8_t>(kind));
    // The rank is taken from the number of lengths, independently of kind, so {2, 3} writes rank 2
    // and then both lengths.
    W().I32(static_cast<int32_t>(lengths.size()));
    for (int32_t n : lengths) W().I32(n);
    W().Type(element);
    if (element == B::Primitive || element == B::PrimitiveArray) W().Type(primitive);
    if (element == B::SystemClass || element == B::Class) W().String(className);
    // The library id is fixed at 2, so a class element needs a Library() with its default id.
    if (element == B::Class) W().I32(2);
    return *this;
  }
  // Elements follow as records, and a null run covers several at once: length 3 may be one
  // String() and Nulls256(2).
  StreamBuilder& ObjectArray(int32_t id, int32_t length) {
    W().Record(R::ArraySingleObject);
    W().I32(id);
    W().I32(length);
    return *this;
  }
  StreamBuilder& End() {
    W().Record(R::MessageEnd);
    return *this;
  }

  std::vector<uint8_t> bytes;

 private:
  // Made afresh for every record so that a builder may be moved and returned.
  nrbf::Writer W() { return nrbf::Writer(bytes); }
};

}  // namespace game::testing
