/*
 * Puts a drivable car on a game object by joining its rigid body, colliders, sounds, lights and
 * wheel meshes to a VehicleModel. Build creates the model at Start, or on a later enable, and
 * OnDisable takes it down after copying its settings and sports state back into the component.
 * While the model exists, Update passes the control flags in, runs it, and then shows its results
 * through sounds, lights and effects; LateUpdate places the wheel meshes. The game's operations go
 * to the model when there is one, and otherwise some of them edit the settings the next Build will
 * use.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>

#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace engine {

// The first enable comes before Start, when started() is still false, so Start does the building
// then.
void VehicleController::OnEnable() {
  if (started()) Build();  // enabled again after a disable took the car down
}

void VehicleController::Start() {
  Build();
}

// Returns at once if a model exists, so Start and OnEnable can both call it without registering
// the car twice.
void VehicleController::Build() {
  if (model_) return;
  GameObject* go = gameObject();
  Rigidbody* rb = go->GetComponent<Rigidbody>();
  if (!rb) rb = go->AddComponent<Rigidbody>();
  rb->mass = settings.mass;
  // A template without solid colliders still needs a body to hit things with.
  std::vector<Collider*> colliders;
  go->GetComponentsInChildren<Collider>(colliders);
  // none_of is also true for an empty list, so an object with no colliders gets the box just as
  // one with only triggers does.
  if (std::none_of(colliders.begin(), colliders.end(), [](Collider* c) { return !c->isTrigger; })) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = settings.chassisSize;
    box->center = settings.chassisCenter;
  }
  PhysicsSystem& physics = PhysicsSystem::Current();
  // Handing over an existing body id makes the model borrow the body; destroying the model later
  // leaves the Rigidbody in place.
  model_ = std::make_unique<vehicle::VehicleModel>(physics.world(), settings, rb->bodyId());
  model_->SetCanControl(canControl);
  // Only the flags are restored. The settings already hold the sports tuning, and calling
  // SetSportsMode(true) here would add it a second time, for example 25 km/h more top speed.
  model_->SetSportsModeState(sportsBeforeBuild_);
}

void VehicleController::Update() {
  if (!model_) return;
  model_->SetCanControl(canControl);
  // Released before the model updates, so the driving inputs take over again in this same frame.
  if (!externalController && model_->ExternallyControlled()) model_->ReleaseExternalControls();
  model_->Update();
  DriveEngineSounds();
  DriveLights();
  // SetActive is called only when the state differs, so an unchanged effect is left alone from
  // frame to frame.
  bool effects = model_->SportsMode().effects;
  if (GameObject* t = turboEffect.get(); t && t->activeSelf() != effects) t->SetActive(effects);
  if (GameObject* f = exhaustFlameEffect.get(); f && f->activeSelf() != effects) {
    f->SetActive(effects);
  }
}

void VehicleController::DriveEngineSounds() {
  vehicle::EngineSoundMix mix = model_->EngineSound();
  struct Band {
    AudioSource* source;
    float volume, pitch;
  };
  for (Band b : {Band{engineSoundLow.get(), mix.lowVolume, mix.lowPitch},
                 Band{engineSoundMedium.get(), mix.mediumVolume, mix.mediumPitch},
                 Band{engineSoundHigh.get(), mix.highVolume, mix.highPitch},
                 Band{engineSoundIdle.get(), mix.idleVolume, mix.idlePitch}}) {
    if (!b.source) continue;
    b.source->volume = b.volume;
    b.source->pitch = std::clamp(b.pitch, 0.0f, 3.0f);
    // Starts a source that is ready but silent, such as after a re-enable; one already playing
    // only has its volume and pitch moved.
    if (b.source->clip && b.source->isActiveAndEnabled() && !b.source->isPlaying()) {
      b.source->loop = true;
      b.source->Play();
    }
  }
}

void VehicleController::DriveLights() {
  auto show = [](Ref<GameObject>& group, bool on) {
    if (GameObject* g = group.get(); g && g->activeSelf() != on) g->SetActive(on);
  };
  show(headLights, headLightsOn);
  // Reads the controls the model has just mapped, so in automatic reverse the accelerator pedal
  // lights these. The handbrake alone does not.
  show(brakeLights, model_->Controls().brake > 0);
  show(reverseLights, model_->InReverse());
}

void VehicleController::LateUpdate() {
  if (!model_) return;
  // The shorter of the two lists sets the limit, and an empty entry is skipped without shifting
  // the others: mesh i stays with wheel i.
  const int n = std::min<int>(model_->WheelCount(), static_cast<int>(wheelModels.size()));
  for (int i = 0; i < n; ++i) {
    Transform* t = wheelModels[i].get();
    if (!t) continue;
    physics::Pose p = model_->WheelPose(i);
    t->SetPosition(p.position);
    t->SetRotation(p.rotation);
  }
}

// The model's copy of the settings may have changed since Build, so it is saved before the reset.
// Gear, engine speed and dents are not saved and start anew with the next model.
void VehicleController::OnDisable() {
  if (!model_) return;
  settings = model_->Settings();
  sportsBeforeBuild_ = model_->SportsMode();
  model_.reset();
}

void VehicleController::OnCollisionEnter(const Collision& c) {
  if (model_) model_->OnImpact(c.point, c.normal, c.relativeSpeed);
  // The player feels a knock in the hands: harder the faster the car struck.
  if (c.relativeSpeed > kRumbleMinSpeed)
    Engine::Current().input().Rumble(std::min(1.0f, c.relativeSpeed / kRumbleFullSpeed), 0.25f);
}

void VehicleController::ResetVehicle() {
  if (!model_) return;
  model_->Reset();
  NoteDrivingAction(DrivingAction::Respawn);
  // The object shows the new pose at once, not only after the next step writes it back.
  physics::Pose p = PhysicsSystem::Current().world().GetPose(model_->Body());
  transform()->SetPosition(p.position);
  transform()->SetRotation(p.rotation);
}
void VehicleController::RequestRepair() {
  if (!model_) return;
  model_->RequestRepair();
  NoteDrivingAction(DrivingAction::Repair);
}
// True from the request until the model's next Update takes the dents out; false without a model.
bool VehicleController::repairNow() const {
  return model_ && model_->RepairRequested();
}

void VehicleController::SetTopSpeed(float kmh) {
  if (model_) {
    model_->SetTopSpeed(kmh);
    // Read back after clamping, so a request for 500 stores 400, while the reported action carries
    // the 500 asked for.
    settings.topSpeed = model_->TopSpeed();
    NoteDrivingAction(DrivingAction::Cruise, kmh);
  } else {
    settings.topSpeed = vehicle::ClampTopSpeed(kmh);
  }
}
float VehicleController::TopSpeed() const {
  return model_ ? model_->TopSpeed() : settings.topSpeed;
}
float VehicleController::CurrentSpeed() const {
  return model_ ? model_->CurrentSpeed() : 0.0f;
}

void VehicleController::SetSportsMode(bool on,
                                      const std::vector<std::shared_ptr<AudioClip>>& clips) {
  AudioSource* sources[] = {engineSoundLow.get(), engineSoundMedium.get(), engineSoundHigh.get(),
                            engineSoundIdle.get()};
  // Switching off a mode that was never on changes only the effects: the car still sounds and
  // pulls as it did, and a playing engine is not restarted.
  bool tuningChanges = on || SportsModeFirstUse();
  // The clip order matches sources: low, medium, high, idle. A shorter list replaces only the
  // leading ones, and the empty default keeps the present sounds.
  for (std::size_t i = 0; tuningChanges && i < 4 && i < clips.size(); ++i) {
    if (!sources[i]) continue;
    bool playing = sources[i]->isPlaying();
    sources[i]->clip = clips[i];
    if (playing) sources[i]->Play();  // a new clip starts over
  }
  if (model_) {
    model_->SetSportsMode(on);
    // The model changed its own copy, so the component's settings and flags are brought level with
    // it.
    settings = model_->Settings();
    sportsBeforeBuild_ = model_->SportsMode();
    NoteDrivingAction(DrivingAction::Sports, on ? 1.0f : 0.0f);
    return;
  }
  // Before the car is built the tuning is changed in the settings it will be built with.
  vehicle::ApplySportsMode(settings, sportsBeforeBuild_, on);
}

bool VehicleController::SportsModeFirstUse() const {
  return model_ ? model_->SportsMode().firstUse : sportsBeforeBuild_.firstUse;
}
// Clears both copies, so the answer is the same with or without a model. Switching off then leaves
// the tuning alone until the mode is switched on again.
void VehicleController::ClearSportsModeFirstUse() {
  sportsBeforeBuild_.firstUse = false;
  if (model_) model_->ClearSportsModeFirstUse();
}

// Ignored unless the car is built and externalController is set.
void VehicleController::SetControls(const vehicle::VehicleControls& controls) {
  if (model_ && externalController) model_->SetExternalControls(controls);
}

}  // namespace engine
