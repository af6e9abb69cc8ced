#pragma once
// A scroll view: the object it sits on is the viewport (give it a RectMask to hide what lies
// outside), `content` is the long rectangle that moves inside it. Drag or swipe it, turn the mouse
// wheel over it, or press its page arrows; with `snapToPages` it settles on whole pages (a quick
// flick goes one page on), and its page dots and arrows show where it is. Only the horizontal
// direction is built: the game's pages run sideways.
//
// Buttons inside keep working: a press that turns into a drag of more than a few pixels scrolls
// and clicks nothing.
#include "platform/engine/object.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public IRevealHandler {
  VH_COMPONENT(ScrollRect)
 public:
  /// Moves inside the viewport; anchored by its left edge, its x is 0 on the first page and
  /// -(pages - 1) * pageWidth on the last.
  Ref<RectTransform> content;
  /// Canvas units of one page; 0 takes the viewport's width.
  float pageWidth = 0;
  /// Pages of the content; 0 counts them from the content's width.
  int pageCount = 0;
  bool snapToPages = true;
  bool inertia = true;
  /// Share of the speed left after one second of coasting.
  float decelerationRate = 0.135f;
  /// A release at least this fast (canvas units per second) goes on to the next page.
  float flickSpeed = 600;
  /// Screen pixels a press must move before it scrolls instead of clicking.
  float dragThreshold = 12;
  /// Children are the page dots, one per page: the current one takes `dotOnColor`.
  Ref<GameObject> pageDots;
  Color dotOnColor{1, 1, 1, 1};
  Color dotOffColor{1, 1, 1, 0.35f};
  /// Hidden on the first and on the last page.
  Ref<GameObject> previousArrow;
  Ref<GameObject> nextArrow;

  int pages() const;
  /// The page nearest to where the content is now.
  int currentPage() const;
  /// The page it moves to (the current one when it is at rest).
  int targetPage() const { return target_; }
  float page() const;

  void NextPage();
  void PreviousPage();
  /// Glides to page `index` (kept within the pages).
  void ScrollToPage(int index);
  /// Stops at once where the content is, taking that page as the target.
  void StopMovement();

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;
  void OnRevealChild(RectTransform& child) override;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  float Width() const;
  float MinX() const;
  float X() const;
  void SetX(float x);
  void ShowPage();

  bool dragging_ = false;
  bool scrolling_ = false;  // the drag passed its threshold
  int dragPointer_ = 0;
  float dragStartX_ = 0;
  int dragStartPage_ = 0;
  float velocity_ = 0;
  bool gliding_ = false;
  bool movedThisFrame_ = false;
  int target_ = 0;
  int shownPage_ = -1;
};

}  // namespace engine
