#pragma once

// Record kinds, type codes and layouts of the MS-NRBF object stream (version 1.0), the encoding of
// the progress file. Shared by the reader and the writer.

#include <cstddef>
#include <cstdint>
#include <string>

namespace game::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// Fixed size in bytes of a primitive value; 0 for the variable-size ones (Char, Decimal, String)
/// and for codes that are no primitive type.
size_t PrimitiveSize(PrimitiveType type);
/// True for the codes 1-3 and 5-18.
bool IsPrimitiveType(uint8_t code);
/// The runtime's name of the primitive type, "Int32" for Int32.
const char* PrimitiveName(PrimitiveType type);

/// Where decoding stopped and why.
struct DecodeError {
  size_t offset = 0;
  std::string reason;
  /// "offset 12: <reason>"
  std::string ToString() const;
};

}  // namespace game::nrbf
