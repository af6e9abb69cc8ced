/*
 * Turns OBJ text into an indexed triangle mesh in one pass over its lines. Positions, normals and
 * texture coordinates gather in arrays, and indices are checked against the counts so far, so a
 * face can only use elements read before it. Each face corner either finds an equal earlier vertex
 * through a hash map or adds a new one, and the polygon is then cut into a fan of triangles. The
 * mesh grows in a local and is moved to the caller at the very end, so a parse error leaves the
 * output empty.
 */
#include "platform/render/obj_parser.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include <sstream>
#include <unordered_map>
#include "platform/engine/file_read.h"

namespace engine::render {
namespace {

struct Corner {
  long v = 0, vt = 0, vn = 0;  // 1-based after resolution, 0 = absent
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Cuts the next blank-separated word off the front of `s`, leaving the remainder there. An empty
// result means the line is used up. Nothing is copied: the views point into the caller's text.
std::string_view NextToken(std::string_view& s) {
  s = Trim(s);
  size_t end = 0;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  std::string_view tok = s.substr(0, end);
  s.remove_prefix(end);
  return tok;
}

// The number must fill the whole token, so "1.5x" fails. from_chars does not accept a leading
// plus, hence the strip, and it does read "inf" and "nan", which the last test refuses.
bool ParseFloat(std::string_view tok, float& out) {
  if (!tok.empty() && tok.front() == '+') tok.remove_prefix(1);
  if (tok.empty()) return false;
  auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), out);
  return ec == std::errc() && p == tok.data() + tok.size() && std::isfinite(out);
}

// OBJ indices are 1-based; negative ones count back from the latest element.
bool ResolveIndex(std::string_view tok, size_t count, long& out) {
  long raw = 0;
  auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), raw);
  if (ec != std::errc() || p != tok.data() + tok.size() || raw == 0) return false;
  long n = static_cast<long>(count);
  // With 8 elements so far, -1 gives 8 - 1 + 1 = 8, the latest, and -8 gives 1; -9 gives 0 and is
  // refused below.
  long resolved = raw > 0 ? raw : n + raw + 1;
  if (resolved < 1 || resolved > n) return false;
  out = resolved;
  return true;
}

// Corners share a vertex only when all three indices agree. A negative `vn` stands for a face's
// own flat normal.
struct CornerKey {
  long v, vt, vn;
  bool operator==(const CornerKey&) const = default;
};
struct CornerHash {
  // Negative indices wrap when cast to unsigned. A collision costs only time, since equality
  // decides.
  size_t operator()(const CornerKey& k) const {
    size_t h = static_cast<size_t>(k.v) * 73856093u;
    h ^= static_cast<size_t>(k.vt) * 19349663u;
    h ^= static_cast<size_t>(k.vn) * 83492791u;
    return h;
  }
};

std::string LineError(size_t line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

}  // namespace

std::string ParseObj(std::string_view text, MeshData& out, const ObjLimits& limits) {
  out = {};
  if (text.size() > limits.maxBytes)
    return "file larger than " + std::to_string(limits.maxBytes) + " bytes";
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::unordered_map<CornerKey, uint32_t, CornerHash> seen;
  std::vector<Corner> corners;
  MeshData mesh;
  long flatKey = 0;

  size_t lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without a newline takes all that is left, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (line.size() > limits.maxLineLength) return LineError(lineNo, "line too long");
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::string_view rest = line;
    std::string_view kw = NextToken(rest);
    if (kw.empty()) continue;

    if (kw == "v" || kw == "vn" || kw == "vt") {
      int want = kw == "vt" ? 2 : 3;
      float c[3] = {0, 0, 0};
      for (int i = 0; i < want; ++i) {
        if (!ParseFloat(NextToken(rest), c[i]))
          return LineError(lineNo, "bad number in '" + std::string(kw) + "'");
      }
      // A fourth position component (w) or third texture coordinate is allowed and ignored.
      if (kw == "v") {
        // This mirroring and the reversed triangle order below belong together: changing one alone
        // turns faces inside out.
        positions.push_back({-c[0], c[1], c[2]});
      } else if (kw == "vn") {
        normals.push_back(Vec3{-c[0], c[1], c[2]}.Normalized());
      } else {
        uvs.push_back({c[0], c[1]});
      }
    } else if (kw == "f") {
      corners.clear();
      for (std::string_view tok = NextToken(rest); !tok.empty(); tok = NextToken(rest)) {
        if (corners.size() >= limits.maxFaceCorners)
          return LineError(lineNo, "face has too many corners");
        Corner c;
        // The forms are "7", "7/2", "7//3" and "7/2/3". For "7//3" the rest after the first slash
        // is "/3", so the texture token is empty and `vt` stays 0, while the normal token is "3".
        size_t s1 = tok.find('/');
        std::string_view vTok = tok.substr(0, s1);
        if (!ResolveIndex(vTok, positions.size(), c.v))
          return LineError(lineNo, "position index out of range");
        if (s1 != std::string_view::npos) {
          std::string_view after = tok.substr(s1 + 1);
          size_t s2 = after.find('/');
          std::string_view tTok = after.substr(0, s2);
          if (!tTok.empty() && !ResolveIndex(tTok, uvs.size(), c.vt))
            return LineError(lineNo, "texture index out of range");
          if (s2 != std::string_view::npos) {
            std::string_view nTok = after.substr(s2 + 1);
            if (!nTok.empty() && !ResolveIndex(nTok, normals.size(), c.vn))
              return LineError(lineNo, "normal index out of range");
          }
        }
        corners.push_back(c);
      }
      if (corners.size() < 3) return LineError(lineNo, "face needs at least 3 corners");

      bool needFlat = false;
      for (const Corner& c : corners) needFlat |= c.vn == 0;
      Vec3 flat{};
      if (needFlat) {
        // Newell's method, negated because the winding is reversed below.
        for (size_t i = 0; i < corners.size(); ++i) {
          Vec3 a = positions[static_cast<size_t>(corners[i].v - 1)];
          Vec3 b = positions[static_cast<size_t>(corners[(i + 1) % corners.size()].v - 1)];
          // For the file's triangle (0,0,0), (1,0,0), (0,1,0), stored with x as 0, -1, 0, the z
          // terms sum to -1; negated, that is +1, the side the file's winding faces.
          flat +=
              Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
        }
        flat = (-flat).Normalized();
        // A fresh number per face keeps flat-shaded neighbours from sharing a vertex and its
        // normal. It is at least 1 when used, so its negation cannot match a real normal index.
        ++flatKey;
      }

      // Holds the fan's first corner and the previous one: corners 0, 1, 2, 3 give triangles (0,
      // 2, 1) and (0, 3, 2).
      uint32_t ids[2] = {0, 0};
      for (size_t i = 0; i < corners.size(); ++i) {
        const Corner& c = corners[i];
        CornerKey key{c.v, c.vt, c.vn != 0 ? c.vn : -flatKey};
        // The id stored is the index the push_back below will give the new vertex, so nothing may
        // be added in between.
        auto [it, inserted] = seen.try_emplace(key, static_cast<uint32_t>(mesh.vertices.size()));
        if (inserted) {
          if (mesh.vertices.size() >= limits.maxVertices)
            return LineError(lineNo, "too many vertices");
          Vertex vx;
          vx.position = positions[static_cast<size_t>(c.v - 1)];
          vx.normal = c.vn != 0 ? normals[static_cast<size_t>(c.vn - 1)] : flat;
          vx.uv = c.vt != 0 ? uvs[static_cast<size_t>(c.vt - 1)] : Vec2{};
          mesh.vertices.push_back(vx);
        }
        uint32_t id = it->second;
        if (i == 0) {
          ids[0] = id;
        } else if (i == 1) {
          ids[1] = id;
        } else {
          // Fan triangulation; (first, current, previous) is the mirrored winding.
          mesh.indices.insert(mesh.indices.end(), {ids[0], id, ids[1]});
          ids[1] = id;
        }
      }
    }
    // o, g, s, usemtl, mtllib, l, p and unknown statements carry nothing we draw.
  }
  if (mesh.indices.empty()) return "no faces";
  out = std::move(mesh);
  return {};
}

// A failed read returns before parsing and leaves `out` as it was, whereas a parse error empties
// it.
std::string LoadObjFile(const std::string& path, MeshData& out, const ObjLimits& limits) {
  std::string text;
  if (FileReadResult read = ReadRegularFile(path, text, limits.maxBytes); !read) return read.error;
  std::string err = ParseObj(text, out, limits);
  return err.empty() ? err : path + ": " + err;
}

}  // namespace engine::render
