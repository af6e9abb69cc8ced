// The small static helpers over the current engine: Time, Debug, Random, PlayerPrefs.
#include <iostream>

#include "platform/engine/callback_guard.h"
#include "platform/engine/engine.h"
#include "platform/engine/utf8.h"

namespace engine {

float Time::deltaTime() {
  return static_cast<float>(Engine::Current().time().deltaTime);
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(Engine::Current().time().unscaledDeltaTime);
}
float Time::time() {
  return static_cast<float>(Engine::Current().time().time);
}
float Time::unscaledTime() {
  return static_cast<float>(Engine::Current().time().unscaledTime);
}
float Time::fixedDeltaTime() {
  return static_cast<float>(Engine::Current().time().fixedDeltaTime);
}
float Time::timeScale() {
  return static_cast<float>(Engine::Current().time().timeScale);
}
void Time::SetTimeScale(float scale) {
  Engine::Current().time().timeScale = scale < 0 ? 0 : scale;
}
long long Time::frameCount() {
  return Engine::Current().time().frameCount;
}

int Log::AddSink(Sink sink) {
  if (startup_) {
    for (const LogLine& line : early_) sink(line);
  }
  sinks_.emplace_back(nextId_, std::make_unique<Sink>(std::move(sink)));
  return nextId_++;
}

void Log::RemoveSink(int id) {
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it)
    if (it->first == id) {
      // Inside a write the list is being walked and the sink may be the one running: mark it
      // gone now, free it when the write is over.
      if (writing_ > 0) {
        it->first = 0;
      } else {
        sinks_.erase(it);
      }
      return;
    }
}

void EscapeControlCharacters(std::string& text) {
  auto isControl = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7f;
  };
  size_t first = 0;
  while (first < text.size() && !isControl(text[first])) ++first;
  if (first == text.size()) return;
  std::string out = text.substr(0, first);
  static constexpr char kHex[] = "0123456789abcdef";
  for (size_t i = first; i < text.size(); ++i) {
    const char c = text[i];
    if (!isControl(c)) {
      out += c;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[u >> 4];
    out += kHex[u & 15];
  }
  text = std::move(out);
}

std::string PrintableLine(std::string text, size_t maxBytes) {
  EscapeControlCharacters(text);
  if (text.size() <= maxBytes) return text;
  size_t cut = maxBytes > 3 ? maxBytes - 3 : 0;
  while (cut > 0 && utf8::IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  text.resize(cut);
  text += "...";
  return text;
}

void Log::Write(LogLevel level, std::string text) {
  EscapeControlCharacters(text);
  LogLine line{level, std::move(text), frame_, time_};
  if (startup_ && early_.size() < kMaxEarlyLines) early_.push_back(line);
  // A sink may add or remove sinks, or log: walk by index up to the sinks there were when the
  // line came, rather than walk a copy of the list, which would allocate for every line. Each
  // sink lives on its own, so a list that grows meanwhile does not move the one running.
  ++writing_;
  const size_t count = sinks_.size();
  for (size_t i = 0; i < count; ++i) {
    if (sinks_[i].first == 0) continue;
    Sink* sink = sinks_[i].second.get();
    (*sink)(line);
  }
  if (--writing_ == 0) std::erase_if(sinks_, [](const auto& s) { return s.first == 0; });
}

namespace {
void Emit(LogLevel level, std::string text) {
  if (Engine* e = Engine::TryCurrent()) {
    e->log().Write(level, std::move(text));
    return;
  }
  std::cerr << text << "\n";
}
}  // namespace

void Debug::LogDebug(std::string text) {
  Emit(LogLevel::Debug, std::move(text));
}
void Debug::Log(std::string text) {
  Emit(LogLevel::Info, std::move(text));
}
void Debug::LogWarning(std::string text) {
  Emit(LogLevel::Warning, std::move(text));
}
void Debug::LogError(std::string text) {
  Emit(LogLevel::Error, std::move(text));
}

void LogCallbackFailure(std::string_view callback, const char* reason) {
  Emit(LogLevel::Error, std::string(callback) + " failed: " + reason);
}

std::string StepName(const Component& c, const char* step) {
  return std::string(step) + " of " + std::string(c.TypeName()) + " on '" +
         (c.gameObject() ? c.gameObject()->name : std::string("?")) + "'";
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(gen_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Inclusive of both ends: draw on a grid that reaches max.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  float t = static_cast<float>(d(gen_)) / static_cast<float>(1u << 24);
  return min + (max - min) * t;
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

Random& Random::Current() {
  return Engine::Current().random();
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
  return Engine::Current().settings().GetInt(key, fallback);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
  Engine::Current().settings().SetInt(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) {
  return Engine::Current().settings().HasKey(key);
}

Application& Application::Current() {
  return Engine::Current().app();
}

}  // namespace engine
