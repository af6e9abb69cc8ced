#pragma once
// Fills a registered record from JSON text that comes from outside the game (a downloaded
// configuration): each key sets the field of the same name. Keys that name no field are
// skipped, so a server may send more than this build knows; a field whose key is missing keeps
// the value the record had; a value of the wrong type fails the whole read and leaves the record
// as it was. Asset paths, object references and event bindings are never taken from such text.
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

/// Reads the JSON object `text` into `record`, an instance of the registered record `type`.
/// Returns "" on success or what is wrong (a syntax error, a value of the wrong type with its
/// JSON pointer). On failure `record` may be partly filled; use ReadJsonRecord<T> to keep it.
std::string ReadJsonRecordInto(std::string_view text, std::type_index type, void* record);

/// Reads `text` into a copy of `record` and keeps the copy only when the whole text was read.
template <class T>
std::string ReadJsonRecord(std::string_view text, T& record) {
  T copy = record;
  std::string error = ReadJsonRecordInto(text, typeid(T), &copy);
  if (error.empty()) record = std::move(copy);
  return error;
}

}  // namespace engine
