/*
 * Enters the enums, records and components of the presentation layer in the engine's registry
 * under string names, with pointers to their fields and to the methods that can be called by name.
 * Control comes in at RegisterPresentationTypes, which fetches the registry once and passes it
 * through the four helpers. The strings repeat the C++ identifiers letter for letter, odd
 * spellings included, because scenes and templates refer to them; changing a string changes the
 * name that such data has to use. An enum or record is entered ahead of the component whose field
 * has that type. Run-time state is listed beside the settings, so a field being here does not mean
 * that a value given to it survives the component's start.
 */
#include "presentation/register_presentation_types.h"

#include "platform/engine/registry.h"
#include "platform/engine/resources.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/material_asset.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "presentation/camera_effects.h"
#include "presentation/image_effects.h"
#include "presentation/look_at.h"
#include "presentation/motion_effects.h"
#include "presentation/player_camera.h"
#include "presentation/size_and_shake.h"
#include "presentation/target_indicator.h"
#include "presentation/timed_behaviours.h"
#include "presentation/tween_movement.h"

namespace game {

namespace {

// The four tween classes have many field names in common, but each is registered directly on
// engine::Behaviour with a full list of its own. A field added to one of them is therefore not
// picked up by the others and needs its own line in each list it belongs to.
void RegisterTweens(engine::Registry& r) {
  // The enum's name carries its owner as a prefix. The other tween classes have a State too, with
  // partly the same value names, and the prefix keeps them apart.
  r.Enum<TweenMovement::State>(
      "TweenMovement.State",
      {{"REACHPOINT", TweenMovement::State::REACHPOINT}, {"LOOP", TweenMovement::State::LOOP}});
  using TM = TweenMovement;
  // Of the four tweens this is the one with recTransform. The StartMovement variants and
  // ToggleTarget are registered as methods so that they can be reached by name as well as from
  // C++.
  r.Component<TM, engine::Behaviour>()
      .Field("enableInStart", &TM::enableInStart)
      .Field("startDelay", &TM::startDelay)
      .Field("state", &TM::state)
      .Field("recTransform", &TM::recTransform)
      .Field("targetPos", &TM::targetPos)
      .Field("finalTargetPos", &TM::finalTargetPos)
      .Field("startPosition", &TM::startPosition)
      .Field("speed", &TM::speed)
      .Field("curcycle", &TM::curcycle)
      .Field("cycle", &TM::cycle)
      .Field("enableMovement", &TM::enableMovement)
      .Field("targetSwich", &TM::targetSwich)
      .Field("minRandDelay", &TM::minRandDelay)
      .Field("maxRandDelay", &TM::maxRandDelay)
      .Field("maxFixedDelay", &TM::maxFixedDelay)
      .Method("StartMovement", &TM::StartMovement)
      .Method("StartMovementwithRandromDelay", &TM::StartMovementwithRandromDelay)
      .Method("StartMovementwithFixedDelay", &TM::StartMovementwithFixedDelay)
      .Method("ToggleTarget", &TM::ToggleTarget);

  using IB = TweenMovementInspectorButton;
  // A separate C++ type from TweenMovement::State although the two value names are the same, so it
  // needs its own entry; a value added to one enum does not appear in the other.
  r.Enum<IB::State>("TweenMovementInspectorButton.State",
                    {{"REACHPOINT", IB::State::REACHPOINT}, {"LOOP", IB::State::LOOP}});
  // Differs from TweenMovement's list by having setX, setY and setZ in place of recTransform, and
  // by two more methods, SetTargetPos and SetCurPosAsTargetPosition.
  r.Component<IB, engine::Behaviour>()
      .Field("enableInStart", &IB::enableInStart)
      .Field("startDelay", &IB::startDelay)
      .Field("state", &IB::state)
      .Field("targetPos", &IB::targetPos)
      .Field("finalTargetPos", &IB::finalTargetPos)
      .Field("startPosition", &IB::startPosition)
      .Field("speed", &IB::speed)
      .Field("curcycle", &IB::curcycle)
      .Field("cycle", &IB::cycle)
      .Field("enableMovement", &IB::enableMovement)
      .Field("targetSwich", &IB::targetSwich)
      .Field("minRandDelay", &IB::minRandDelay)
      .Field("maxRandDelay", &IB::maxRandDelay)
      .Field("maxFixedDelay", &IB::maxFixedDelay)
      .Field("setX", &IB::setX)
      .Field("setY", &IB::setY)
      .Field("setZ", &IB::setZ)
      .Method("StartMovement", &IB::StartMovement)
      .Method("StartMovementwithRandromDelay", &IB::StartMovementwithRandromDelay)
      .Method("StartMovementwithFixedDelay", &IB::StartMovementwithFixedDelay)
      .Method("ToggleTarget", &IB::ToggleTarget)
      .Method("SetTargetPos", &IB::SetTargetPos)
      .Method("SetCurPosAsTargetPosition", &IB::SetCurPosAsTargetPosition);

  using TT = TweenMovementToTransform;
  // Only one value is named here. A further enumerator in the class would need its own pair before
  // data could use it by name.
  r.Enum<TT::State>("TweenMovementToTransform.State", {{"REACHPOINT", TT::State::REACHPOINT}});
  // Has a target field where the other tweens have targetPos, and adds neverStop, stopingDistance
  // and disableThisScriptOnReached. No ToggleTarget is registered for it, so a call by that name
  // fits the other three tweens but not this one.
  r.Component<TT, engine::Behaviour>()
      .Field("enableInStart", &TT::enableInStart)
      .Field("startDelay", &TT::startDelay)
      .Field("state", &TT::state)
      .Field("neverStop", &TT::neverStop)
      .Field("target", &TT::target)
      .Field("finalTargetPos", &TT::finalTargetPos)
      .Field("startPosition", &TT::startPosition)
      .Field("speed", &TT::speed)
      .Field("stopingDistance", &TT::stopingDistance)
      .Field("curcycle", &TT::curcycle)
      .Field("cycle", &TT::cycle)
      .Field("enableMovement", &TT::enableMovement)
      .Field("targetSwich", &TT::targetSwich)
      .Field("minRandDelay", &TT::minRandDelay)
      .Field("maxRandDelay", &TT::maxRandDelay)
      .Field("maxFixedDelay", &TT::maxFixedDelay)
      .Field("disableThisScriptOnReached", &TT::disableThisScriptOnReached)
      .Method("StartMovement", &TT::StartMovement)
      .Method("StartMovementwithRandromDelay", &TT::StartMovementwithRandromDelay)
      .Method("StartMovementwithFixedDelay", &TT::StartMovementwithFixedDelay);

  using TI = TweenMovementWithIntervals;
  // Each string is paired with its enumerator explicitly, so the order of the pairs carries no
  // meaning and may differ from the order in the class.
  r.Enum<TI::State>("TweenMovementWithIntervals.State",
                    {{"REACHININTERVALS", TI::State::REACHININTERVALS},
                     {"INFINITELOOP", TI::State::INFINITELOOP}});
  // Registers intervals, curInterval, infiniteInterval, time, isBack and runTime where the other
  // tweens have startDelay, and no curcycle or cycle. Data written for another tween cannot be
  // moved to this one field by field.
  r.Component<TI, engine::Behaviour>()
      .Field("enableInStart", &TI::enableInStart)
      .Field("state", &TI::state)
      .Field("intervals", &TI::intervals)
      .Field("curInterval", &TI::curInterval)
      .Field("infiniteInterval", &TI::infiniteInterval)
      .Field("time", &TI::time)
      .Field("isBack", &TI::isBack)
      .Field("runTime", &TI::runTime)
      .Field("targetPos", &TI::targetPos)
      .Field("finalTargetPos", &TI::finalTargetPos)
      .Field("startPosition", &TI::startPosition)
      .Field("speed", &TI::speed)
      .Field("enableMovement", &TI::enableMovement)
      .Field("targetSwich", &TI::targetSwich)
      .Field("minRandDelay", &TI::minRandDelay)
      .Field("maxRandDelay", &TI::maxRandDelay)
      .Field("maxFixedDelay", &TI::maxFixedDelay)
      .Method("StartMovement", &TI::StartMovement)
      .Method("StartMovementwithRandromDelay", &TI::StartMovementwithRandromDelay)
      .Method("StartMovementwithFixedDelay", &TI::StartMovementwithFixedDelay)
      .Method("ToggleTarget", &TI::ToggleTarget);
}

// The components here do their work after a wait or at intervals. Several of their registered
// fields are counters that the code itself rewrites, as noted at each.
void RegisterTimers(engine::Registry& r) {
  using C = CallAfterTime;
  // The value names mix capitals with a mixed-case ending in INSTANTIATE_OBJ_NonStop, and the
  // string has to keep exactly that form to match the enumerator's spelling.
  r.Enum<C::State>("CallAfterTime.State",
                   {{"CALLSCENE", C::State::CALLSCENE},
                    {"DESTROY", C::State::DESTROY},
                    {"INSTANTIATE_OBJ_NonStop", C::State::INSTANTIATE_OBJ_NonStop},
                    {"OTHER", C::State::OTHER}});
  // Start overwrites t with the current clock, so a value loaded for it is lost. methodCalled is
  // not reset there: if it is loaded as true, FixedUpdate returns early each time and the action
  // does not run.
  r.Component<C, engine::Behaviour>()
      .Field("t", &C::t)
      .Field("methodCalled", &C::methodCalled)
      .Field("objToInstantiate", &C::objToInstantiate)
      .Field("DelayTime", &C::DelayTime)
      .Field("state", &C::state)
      .Field("sceneName", &C::sceneName)
      .Field("storySceneName", &C::storySceneName);

  // The time field is the wait in seconds, read when the coroutine begins in Start; changing it
  // later does not move a wait already under way.
  r.Component<DestroyAfterTime, engine::Behaviour>().Field("time", &DestroyAfterTime::time);

  using E = TimelyEnableObjects;
  // The value chosen here decides which branch of TimelyEnableObjects::Step runs, and with it
  // whether myColors is needed: the two LOOP values read it, ONETIME and PINGPONG do not.
  r.Enum<E::State>("TimelyEnableObjects.State", {{"ONETIME", E::State::ONETIME},
                                                 {"PINGPONG", E::State::PINGPONG},
                                                 {"LOOP_ON_OFF", E::State::LOOP_ON_OFF},
                                                 {"LOOP_CHANGECOLOR", E::State::LOOP_CHANGECOLOR}});
  // Start sets time from timeToNextStep, so the latter is the one to configure. cursor, colorCur
  // and pingpongCount are not reset at start, so loaded values choose the object, the colour and
  // the half of the ping-pong to begin with.
  r.Component<E, engine::Behaviour>()
      .Field("state", &E::state)
      .Field("objects", &E::objects)
      .Field("timeToNextStep", &E::timeToNextStep)
      .Field("myColors", &E::myColors)
      .Field("colorCur", &E::colorCur)
      .Field("cursor", &E::cursor)
      .Field("time", &E::time)
      .Field("pingpongCount", &E::pingpongCount);

  // OnEnable puts time back to zero, so only disableTime works as a setting.
  r.Component<TimelyDisableRender, engine::Behaviour>()
      .Field("time", &TimelyDisableRender::time)
      .Field("disableTime", &TimelyDisableRender::disableTime);

  // A plain struct and not a component, hence Record with an explicit name and no base class. It
  // comes before OnEnableEffectInstantiator, whose effect field holds a list of these.
  r.Record<Effect>("Effect")
      .Field("effectObj", &Effect::effectObj)
      .Field("initAtParentPos", &Effect::initAtParentPos);
  // One time value serves the whole list: the coroutine waits once and then creates the effects
  // together.
  r.Component<OnEnableEffectInstantiator, engine::Behaviour>()
      .Field("effect", &OnEnableEffectInstantiator::effect)
      .Field("time", &OnEnableEffectInstantiator::time);
}

// Components that change how an object looks, moves or turns. They are independent entries except
// where one has a field of another's type, which fixes the order of CameraShake and
// CameraEventHandler below.
void RegisterEffects(engine::Registry& r) {
  using U = UIImageAnimation;
  r.Component<U, engine::Behaviour>()
      .Field("imgComponent", &U::imgComponent)
      .Field("img", &U::img)
      .Field("curImg", &U::curImg)
      .Field("curtime", &U::curtime)
      .Field("delay", &U::delay);

  using S = ShakeAnimation;
  // OnEnable rewrites initialScale, t and time, so loaded values for these do not last. isRight is
  // left alone and decides to which side the first tilt goes.
  r.Component<S, engine::Behaviour>()
      .Field("rotateLimit", &S::rotateLimit)
      .Field("delayInTransition", &S::delayInTransition)
      .Field("animationDuration", &S::animationDuration)
      .Field("scaleVal", &S::scaleVal)
      .Field("isRight", &S::isRight)
      .Field("initialScale", &S::initialScale)
      .Field("t", &S::t)
      .Field("time", &S::time);

  using Z = SizeAnimation;
  // The enum type itself is written in lower case in the class, so the registered name is
  // SizeAnimation.state; the field that holds it is called animationState.
  r.Enum<Z::state>("SizeAnimation.state",
                   {{"HEARBEAT", Z::state::HEARBEAT}, {"POPUP", Z::state::POPUP}});
  // Initialize has to stay registered under this exact name, because SizeAnimation::OnEnable asks
  // for it through Invoke with the string. mStart loaded as true makes Update animate at once,
  // without waiting for startDelay.
  r.Component<Z, engine::Behaviour>()
      .Field("startDelay", &Z::startDelay)
      .Field("minSize", &Z::minSize)
      .Field("maxSize", &Z::maxSize)
      .Field("speed", &Z::speed)
      .Field("mStart", &Z::mStart)
      .Field("isMaxSize", &Z::isMaxSize)
      .Field("animationState", &Z::animationState)
      .Method("Initialize", &Z::Initialize);

  r.Component<FadeColor, engine::Behaviour>()
      .Field("newCol", &FadeColor::newCol)
      .Field("fadeTime", &FadeColor::fadeTime);
  r.Component<FillSpriteInTime, engine::Behaviour>()
      .Field("img", &FillSpriteInTime::img)
      .Field("fillSpeed", &FillSpriteInTime::fillSpeed);
  // Both Apply methods are registered, so either can be picked by name without C++ code that knows
  // the class.
  r.Component<RandomCarColor, engine::Behaviour>()
      .Field("CarBody", &RandomCarColor::CarBody)
      .Field("BodyMat", &RandomCarColor::BodyMat)
      .Method("Apply_RandomMat", &RandomCarColor::Apply_RandomMat)
      .Method("Apply_RandomColor", &RandomCarColor::Apply_RandomColor);
  r.Component<LookTowardCam, engine::Behaviour>().Field("cam", &LookTowardCam::cam);
  // SetTarget is registered beside the target field, which gives two ways in by name: the field
  // for data, the method for a call at run time.
  r.Component<FollowTarget, engine::Behaviour>()
      .Field("setTargetAsMainPlayer", &FollowTarget::setTargetAsMainPlayer)
      .Field("offset", &FollowTarget::offset)
      .Field("target", &FollowTarget::target)
      .Field("speed", &FollowTarget::speed)
      .Field("targetPos", &FollowTarget::targetPos)
      .Method("SetTarget", &FollowTarget::SetTarget);
  r.Component<ExplisionForceOnInit, engine::Behaviour>()
      .Field("radius", &ExplisionForceOnInit::radius)
      .Field("power", &ExplisionForceOnInit::power)
      .Field("damage", &ExplisionForceOnInit::damage);
  // CameraShake first: the handler's field refers to it.
  r.Component<CameraShake, engine::Behaviour>()
      .Field("camTransform", &CameraShake::camTransform)
      .Field("shakeDuration", &CameraShake::shakeDuration)
      .Field("shakeAmount", &CameraShake::shakeAmount)
      .Field("decreaseFactor", &CameraShake::decreaseFactor)
      .Field("originalPos", &CameraShake::originalPos);
  // The field refers to another component and not to a value, so the handler depends on a
  // CameraShake being known to the registry.
  r.Component<CameraEventHandler, engine::Behaviour>().Field("shakeScript",
                                                             &CameraEventHandler::shakeScript);

  using M = MoveInDir;
  // The prefix before the axis letter is lower case and the letter a capital. The strings keep
  // that form, as pos_x would be a different name.
  r.Enum<M::State>("MoveInDir.State", {{"pos_X", M::State::pos_X},
                                       {"neg_X", M::State::neg_X},
                                       {"pos_Y", M::State::pos_Y},
                                       {"neg_Y", M::State::neg_Y},
                                       {"pos_Z", M::State::pos_Z},
                                       {"neg_Z", M::State::neg_Z}});
  r.Component<M, engine::Behaviour>()
      .Field("state", &M::state)
      .Field("speed", &M::speed)
      .Field("global", &M::global);
  r.Component<RotateAlways, engine::Behaviour>()
      .Field("speed", &RotateAlways::speed)
      .Field("xRotation", &RotateAlways::xRotation)
      .Field("yRotation", &RotateAlways::yRotation)
      .Field("zRotation", &RotateAlways::zRotation);
}

// Components that guide the player's eye: the indicator, the look-at arrow and the cameras.
void RegisterGuides(engine::Registry& r) {
  using T = TargetIndicator;
  // Start replaces mainCamera and mainCanvas, and making the icon replaces m_icon and m_iconImage,
  // so the settings that count are the two sprites, m_edgeBuffer, m_targetIconScale and
  // PointTarget. The private caches of control rectangles are left out, since they are rebuilt
  // from the scene.
  r.Component<T, engine::Behaviour>()
      .Field("mainCamera", &T::mainCamera)
      .Field("mainCanvas", &T::mainCanvas)
      .Field("m_iconImage", &T::m_iconImage)
      .Field("m_icon", &T::m_icon)
      .Field("m_targetIconOnScreen", &T::m_targetIconOnScreen)
      .Field("m_targetIconOffScreen", &T::m_targetIconOffScreen)
      .Field("m_edgeBuffer", &T::m_edgeBuffer)
      .Field("m_targetIconScale", &T::m_targetIconScale)
      .Field("PointTarget", &T::PointTarget)
      .Field("m_outOfScreen", &T::m_outOfScreen)
      .Method("InstainateTargetIcon", &T::InstainateTargetIcon);

  // Status is registered as well as SetTarget, so both can be called by name.
  r.Component<LookAtTarget, engine::Behaviour>()
      .Field("target", &LookAtTarget::target)
      .Field("arrowObj", &LookAtTarget::arrowObj)
      .Method("SetTarget", &LookAtTarget::SetTarget)
      .Method("Status", &LookAtTarget::Status);
  r.Component<CameraTarget, engine::Behaviour>().Field("m_TargetOffset",
                                                       &CameraTarget::m_TargetOffset);

  using P = PlayerCamera;
  // The smoothing velocities and the last position and rotation are registered along with the
  // settings. The private reported_ flag cannot be named from this free function and stays out. No
  // method is listed, as the camera is driven by its Start and LateUpdate overrides.
  r.Component<P, engine::Behaviour>()
      .Field("target", &P::target)
      .Field("lineOfSightMask", &P::lineOfSightMask)
      .Field("smoothTime", &P::smoothTime)
      .Field("smoothRotate", &P::smoothRotate)
      .Field("xSpeed", &P::xSpeed)
      .Field("ySpeed", &P::ySpeed)
      .Field("yMinLimit", &P::yMinLimit)
      .Field("yMaxLimit", &P::yMaxLimit)
      .Field("cameraDistance", &P::cameraDistance)
      .Field("targetOffset", &P::targetOffset)
      .Field("visibleMouseCursor", &P::visibleMouseCursor)
      .Field("x", &P::x)
      .Field("y", &P::y)
      .Field("z", &P::z)
      .Field("xSmooth", &P::xSmooth)
      .Field("ySmooth", &P::ySmooth)
      .Field("zSmooth", &P::zSmooth)
      .Field("xSmooth2", &P::xSmooth2)
      .Field("ySmooth2", &P::ySmooth2)
      .Field("distance", &P::distance)
      .Field("xVelocity", &P::xVelocity)
      .Field("yVelocity", &P::yVelocity)
      .Field("zVelocity", &P::zVelocity)
      .Field("xSmooth2Velocity", &P::xSmooth2Velocity)
      .Field("ySmooth2Velocity", &P::ySmooth2Velocity)
      .Field("posVelocity", &P::posVelocity)
      .Field("distanceVelocity", &P::distanceVelocity)
      .Field("targetPos", &P::targetPos)
      .Field("rotation", &P::rotation);
}

}  // namespace

// Has to run before a scene or template that names one of these types is loaded.
void RegisterPresentationTypes() {
  // Held by reference, so the helpers add to the engine's own registry and not to a copy.
  engine::Registry& r = engine::Registry::Get();
  RegisterTweens(r);
  RegisterTimers(r);
  RegisterEffects(r);
  RegisterGuides(r);
}

}  // namespace game
