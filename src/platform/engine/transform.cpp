/*
 * Places objects in a tree and converts between local and world space. Only the local position,
 * rotation and scale are stored; world values are worked out on request by walking up the parents,
 * so moving a parent needs no update of its children. World setters convert back into the parent's
 * space and store the local result. The parent pointer and the parent's child list describe the
 * same link and must change together.
 */
#include <algorithm>
#include <atomic>

#include "platform/engine/game_object.h"

namespace engine {

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::tag() const {
  // The function returns a reference, so the empty tag must outlive the call.
  static const std::string kNone;
  return gameObject_ ? gameObject_->tag : kNone;
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

// Takes one path part per level: "a/b" looks for "b" under a child named "a". When several
// children are named "a", the search goes on to the next one if the rest of the path is not found
// under the first.
Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name != head) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The limit is the size after removal. In [A, B, C], moving A to 5 leaves [B, C], clamps to 2
  // and gives [B, C, A]. SetAsLastSibling relies on this with its huge index.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  bool wasActive = gameObject()->activeInHierarchy();
  // The world pose has to be read before the links change, since afterwards the same calls would
  // answer for the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // Divides out the new parent's scale: world 6 under a parent of 2 becomes local 3. Under a
    // parent of 0 the world value is kept, which avoids dividing by zero.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                  ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  gameObject()->SetScene(parent_ ? parent_->gameObject()->scene() : gameObject()->scene());
  bool nowActive = gameObject()->activeInHierarchy();
  // Activation is passed on only when the move changed it, for example from an active parent to an
  // inactive one.
  if (wasActive != nowActive) gameObject()->PropagateActivation(nowActive);
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 p) {
  localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat q) {
  localRotation = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale;
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  Vec3 local = localRotation * Scale(localScale, p) + localPosition;
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, outermost parent first, then position, rotation and scale.
// With no parent or rotation, position 10 and scale 2, world 14 gives (14 - 10) / 2 = 2. An axis
// with scale 0 gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vec3 v = localRotation.Inverse() * (inParent - localPosition);
  return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
          localScale.z != 0 ? v.z / localScale.z : 0};
}

void Transform::Translate(Vec3 delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 e, Space space) {
  Quat q = Quat::Euler(e);
  // Multiplying on the right turns about the object's own axes; on the left, about the world's.
  if (space == Space::Self)
    localRotation = (localRotation * q).Normalized();
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
  if (space == Space::Self)
    localRotation = (localRotation * Quat::AngleAxis(degrees, axis)).Normalized();
  else
    SetRotation(Quat::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  // Turns the offset from the point: at x = 3 around x = 1, half a turn about y changes the offset
  // 2 to -2 and lands on x = -1.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

namespace {

// One clock for every transform of the process: stamps only order changes, so transforms of two
// engines drawing from it share nothing but the numbering.
std::atomic<uint64_t> changeClock{0};

}  // namespace

// Changes are noticed here, by comparing with the values seen at the last call, so code may write
// the local fields directly. The parent is compared too, because a new parent moves the object
// even when its local values stay the same.
uint64_t Transform::OwnStamp() {
  if (!(localPosition == seenPosition_ && localRotation == seenRotation_ &&
        localScale == seenScale_ && parent_ == seenParent_)) {
    seenPosition_ = localPosition;
    seenRotation_ = localRotation;
    seenScale_ = localScale;
    seenParent_ = parent_;
    changedAt_ = changeClock.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  return changedAt_;
}

uint64_t Transform::changeStamp() {
  uint64_t stamp = 0;
  // A fresh stamp is higher than those handed out before, so a change in any ancestor raises the
  // maximum: own 5 and parent 9 give 9.
  for (Transform* t = this; t; t = t->parent_) stamp = std::max(stamp, t->OwnStamp());
  return stamp;
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  Vec3 d = worldPoint - position();
  // With the target at the object's own position there is no direction to face, so the rotation
  // stays.
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, worldUp));
}

}  // namespace engine
