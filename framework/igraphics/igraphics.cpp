/*
 * Holds the editor graphics context's setup, sizing, control ownership, fonts and SVGs, message
 * boxes, window forwarding and URL opening. Every size change funnels into ApplySize. ApplySize
 * clamps the request, lets the delegate constrain the window, derives the draw scale from what was
 * allowed, resizes the backend surface and reports back to the delegate. The constructor installs
 * RunMessageBox as the delegate's message-box responder, and the destructor withdraws it before
 * the controls go. Most state changes set mRedrawAll so the next frame repaints everything.
 */
#include "framework/igraphics/igraphics.h"

#include <algorithm>
#include <cmath>

#include "framework/igraphics/font_store.h"
#include "framework/igraphics/image_backend.h"
#include "framework/igraphics/message_box_view.h"
#include "framework/igraphics/open_url.h"
#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/resources.h"
#include "framework/igraphics/stock_controls.h"
#include "framework/igraphics/text_entry.h"
#include "framework/iplug/screen_scale.h"

namespace iplug::igraphics {
namespace {

// Scales outside this range come from a broken size computation; they are clamped so the
// surface stays a sane size.
constexpr float kMinDrawScale = 0.1f;
constexpr float kMaxDrawScale = 8.f;

// NaN or infinite scales become 1; finite ones are clamped, so 20 gives 8 and 0 gives 0.1.
float SaneScale(float scale) {
  return std::isfinite(scale) ? std::clamp(scale, kMinDrawScale, kMaxDrawScale) : 1.f;
}

// std::lround rounds halves away from zero, so 2.5 becomes 3 pixels.
int RoundToPixels(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// A width or height below 1 becomes 1, and a non-positive fps falls back to 60.
IGraphics::IGraphics(iplug::IEditorDelegate& delegate, int width, int height, int fps, float scale)
    : mDelegate(&delegate), mWidth(std::max(1, width)), mHeight(std::max(1, height)),
      mFPS(fps > 0 ? fps : 60), mDrawScale(SaneScale(scale)) {
  // mBackend is still empty here, so GetPlatformWindowScale reads UsableScreenScale(1.f) for the
  // first surface size.
  mSurfaceWidth = WindowWidth();
  mSurfaceHeight = WindowHeight();
  mBackend = std::make_unique<ImageBackend>(mSurfaceWidth, mSurfaceHeight);
  // The lambda captures this, which is why the destructor must clear the responder before the
  // object goes away.
  mDelegate->GetMessageBoxService().SetResponder(
      [this](const iplug::MessageBoxRequest& request) { return RunMessageBox(request); });
}

IGraphics::~IGraphics() {
  // The responder holds this context; a scripted one a test put in its place goes as well, since
  // no box can be answered once the editor is gone.
  mDelegate->GetMessageBoxService().ClearResponder();
  // The box view is dropped before the controls are destroyed.
  mMessageBox.reset();
  RemoveAllControls();
}

void IGraphics::SetBackend(std::unique_ptr<GraphicsBackend> backend) {
  // A null backend is ignored and the current one stays.
  if (!backend) return;
  mBackend = std::move(backend);
  // A fresh backend knows neither the surface size nor the cursor, so both are pushed to it here.
  SetSurfaceSize(WindowWidth(), WindowHeight());
  mBackend->SetCursor(mCursor);
  mRedrawAll = true;
}

float IGraphics::GetPlatformWindowScale() const {
  // Zero means the host gave no usable scale; any positive host scale wins over the backend's
  // reading.
  if (mHostScreenScale > 0.f) return mHostScreenScale;
  return iplug::UsableScreenScale(mBackend ? mBackend->GetScreenScale() : 1.f);
}

// For example, a design width of 400 at draw scale 1.5 and screen scale 2 gives 1200 device
// pixels.
int IGraphics::WindowWidth() const { return RoundToPixels(double(mWidth) * GetTotalScale()); }
int IGraphics::WindowHeight() const { return RoundToPixels(double(mHeight) * GetTotalScale()); }

void IGraphics::Resize(int width, int height, float scale, bool needsPlatformResize) {
  ApplySize(width, height, scale, needsPlatformResize, false);
}

void IGraphics::SetScreenScaleFromHost(float scale, bool needsPlatformResize) {
  // The scale is compared before and after so that a host repeating the same effective scale
  // causes no resize.
  const float before = GetPlatformWindowScale();
  mHostScreenScale = iplug::IsUsableScreenScale(scale) ? scale : 0.f;
  // The design size and draw scale are unchanged, so force is needed or ApplySize would return
  // early.
  if (GetPlatformWindowScale() != before) ApplySize(mWidth, mHeight, mDrawScale, needsPlatformResize, true);
}

void IGraphics::FollowScreenScale() {
  // While the host's scale is set, the backend's reading is not used, so its changes are ignored.
  if (mHostScreenScale > 0.f) return;
  ApplySize(mWidth, mHeight, mDrawScale, true, true);
}

void IGraphics::SetWindowSizeFromHost(int width, int height) {
  // Non-positive and unchanged sizes are ignored; only the surface changes, never the design size
  // or draw scale.
  if (width < 1 || height < 1 || (width == mSurfaceWidth && height == mSurfaceHeight)) return;
  SetSurfaceSize(width, height);
  mRedrawAll = true;
}

void IGraphics::SetSurfaceSize(int width, int height) {
  mSurfaceWidth = width;
  mSurfaceHeight = height;
  mBackend->SetSurfaceSize(width, height);
}

// For example, 400x300 at scale 1.5 with screen scale 2 asks for 1200x900. If the delegate
// constrains that to 1000x900, the scale becomes min(1000/800, 900/600) = 1.25, and the surface is
// 1000x900.
void IGraphics::ApplySize(int width, int height, float scale, bool needsPlatformResize, bool force) {
  width = std::max(1, width);
  height = std::max(1, height);
  scale = SaneScale(scale);
  const float screen = GetPlatformWindowScale();
  int windowW = RoundToPixels(double(width) * scale * screen);
  int windowH = RoundToPixels(double(height) * scale * screen);
  if (mDelegate) {
    mDelegate->ConstrainEditorResize(windowW, windowH);
    // The smaller ratio is taken so the drawing fits inside both constrained sides.
    scale = SaneScale(std::min(float(windowW) / (float(width) * screen), float(windowH) / (float(height) * screen)));
  }
  // The comparison uses the scale after the constraint, so a request the delegate pulls back to
  // the current size does nothing.
  if (!force && width == mWidth && height == mHeight && scale == mDrawScale) return;
  mWidth = width;
  mHeight = height;
  mDrawScale = scale;
  mPainter.ClearShapeMasks();  // kept for the old scale's device pixels
  SetSurfaceSize(WindowWidth(), WindowHeight());
  // The surface is always resized; the window itself is only asked to change when
  // needsPlatformResize is set.
  if (needsPlatformResize) mBackend->RequestWindowSize(WindowWidth(), WindowHeight());
  mRedrawAll = true;
  // The delegate gets the constrained window size, not a size recomputed from the clamped scale.
  if (mDelegate) mDelegate->EditorResizeFromUI(windowW, windowH, needsPlatformResize);
}

// Either null argument fails. A known fontID is re-pointed at the new face and keeps its place, so
// identifiers stay unique.
bool IGraphics::LoadFont(const char* fontID, const char* fileName) {
  if (!fontID || !fileName) return false;
  const FontFace* face = LoadFontFace(fileName);
  if (!face) return false;
  for (auto& [id, known] : mFonts) {
    if (id == fontID) {
      known = face;
      return true;
    }
  }
  mFonts.emplace_back(fontID, face);
  return true;
}

const FontFace* IGraphics::FindFont(const std::string& fontID) const {
  // A linear search; because LoadFont keeps identifiers unique, the first match is the only one.
  for (const auto& [id, face] : mFonts)
    if (id == fontID) return face;
  // An unknown or empty identifier draws in the first font loaded, else in the built-in regular.
  if (!mFonts.empty()) return mFonts.front().second;
  return LoadFontFace(kRobotoRegularFile);
}

ISVG IGraphics::LoadSVG(const char* fileName, const char* units, float dpi) {
  // A null file name gives an empty ISVG; otherwise the resource lookup's result goes straight to
  // the parser.
  if (!fileName) return {};
  return ISVG::FromData(FindResource(fileName), units, dpi);
}

// A null control returns null. Graphics, tag and group are set before OnAttached so the control
// can already use them there; mControls owns it from now on.
IControl* IGraphics::AttachControl(IControl* control, int ctrlTag, const char* group) {
  if (!control) return nullptr;
  control->mGraphics = this;
  control->mTag = ctrlTag;
  control->mGroup = group ? group : "";
  mControls.emplace_back(control);
  control->OnAttached();
  control->SetDirty(false);
  return control;
}

void IGraphics::AttachPanelBackground(const IPattern& pattern) {
  // Any previous background is replaced. It lives outside mControls, so NControls, GetControl and
  // the For* loops never see it, and only the pattern's colour is used.
  mBackground = std::make_unique<IPanelControl>(GetBounds(), pattern.mColor);
  mBackground->mGraphics = this;
  mBackground->SetIgnoreMouse(true);
  mRedrawAll = true;
}

IControl* IGraphics::GetControl(int index) const {
  // Out-of-range indices, negative ones included, give null.
  return index >= 0 && index < NControls() ? mControls[index].get() : nullptr;
}

IControl* IGraphics::GetControlWithTag(int ctrlTag) const {
  // kNoTag never matches, even though controls attached without a tag carry it. Otherwise the
  // first match in attach order is returned.
  if (ctrlTag == kNoTag) return nullptr;
  for (const auto& c : mControls)
    if (c->GetTag() == ctrlTag) return c.get();
  return nullptr;
}

void IGraphics::ForAllControls(const IControlFunction& func) {
  for (const auto& c : mControls) func(c.get());
}

void IGraphics::ForControlInGroup(const char* group, const IControlFunction& func) {
  // A null group is treated as the empty group, which matches controls attached with no group.
  const std::string name = group ? group : "";
  for (const auto& c : mControls)
    if (c->GetGroup() == name) func(c.get());
}

void IGraphics::ForControlWithParam(int paramIdx, const IControlFunction& func) {
  // Returns at once so controls bound to no parameter are never addressed.
  if (paramIdx == kNoParameter) return;
  for (const auto& c : mControls)
    if (c->GetParamIdx() == paramIdx) func(c.get());
}

void IGraphics::RemoveAllControls() {
  // Text entry, popup and gesture are closed while the controls they refer to still exist; capture
  // and hover pointers are cleared so nothing dangles after the clear.
  CancelTextEntry();
  DismissPopupMenu(false);
  EndGesture();
  mCapture = nullptr;
  mMouseOver = nullptr;
  mControls.clear();
  mBackground.reset();
  mRedrawAll = true;
}

void IGraphics::SetAllControlsDirty() {
  for (const auto& c : mControls) c->SetDirty(false);
  mRedrawAll = true;
}

void IGraphics::MarkDirtyRect(const IRECT& rect) {
  // Empty rectangles are dropped rather than queued.
  if (!rect.Empty()) mExtraDirty.push_back(rect);
}

IControl* IGraphics::GetTextEntryControl() const { return mTextEntry ? &mTextEntry->Owner() : nullptr; }

ECursor IGraphics::SetMouseCursor(ECursor cursor) {
  const ECursor previous = mCursor;
  mCursor = cursor;
  // The backend is told only when the cursor actually changes.
  if (cursor != previous) mBackend->SetCursor(cursor);
  return previous;
}

EMsgBoxResult IGraphics::ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                        const iplug::MessageBoxCompletion& completion) {
  // The delegate's service calls RunMessageBox through the responder installed in the constructor,
  // unless a test replaced it.
  return mDelegate->ShowMessageBox(text, caption, type, completion);
}

EMsgBoxResult IGraphics::RunMessageBox(const iplug::MessageBoxRequest& request) {
  if (mMessageBox || mPainter.InFrame()) return kNoResult;  // one box at a time, never from inside drawing
  // The box takes the mouse from whatever held it: the pressed control gets no release and its
  // gesture ends here.
  CancelTextEntry();
  DismissPopupMenu(true);
  EndGesture();
  mCapture = nullptr;
  mMessageBox = std::make_unique<MessageBoxView>(*this, request.text, request.caption, request.type);
  // The whole window is marked both when the box opens and when it closes, so the overlay appears
  // and then disappears.
  MarkDirtyRect(GetBounds());
  MessageBoxView* box = mMessageBox.get();
  // The backend pumps events until the predicate holds; false means it could not run a loop.
  const bool ran = mBackend->RunModalLoop(*this, [box] { return box->Answered(); });
  // A result counts only if the loop ran and a button was chosen; otherwise kNoResult is returned.
  const EMsgBoxResult result = ran && box->Answered() ? box->Result() : kNoResult;
  mMessageBox.reset();
  MarkDirtyRect(GetBounds());
  return result;
}

void* IGraphics::OpenWindow(void* parent) {
  void* window = mBackend->OpenWindow(parent);
  mRedrawAll = true;
  return window;
}

void IGraphics::CloseWindow() { mBackend->CloseWindow(); }

void IGraphics::OnFrameTimer() {
  // Events are handled first so the frame drawn right after reflects them.
  mBackend->HandleEvents();
  DrawFrame();
}

void IGraphics::SetControlsFromDelegate(int paramIdx, double normalizedValue) {
  // The value is sent with valIdx 0 to every control bound to the parameter.
  ForControlWithParam(paramIdx, [normalizedValue](IControl* c) { c->SetValueFromDelegate(normalizedValue, 0); });
}

bool IGraphics::OpenURL(const char* url, const char* msgWindowTitle, const char* confirmMsg,
                        const char* errMsgOnFailure) {
  // Null or non-openable addresses are refused without any box being shown.
  if (!url || !IsOpenableURL(url)) return false;
  // The confirmation is asked only for a non-empty confirmMsg, and only a Yes continues.
  if (confirmMsg && *confirmMsg && ShowMessageBox(confirmMsg, msgWindowTitle, kMB_YESNO) != kYES) return false;
  const bool ok = OpenURLWithDesktop(url);
  // The error box is shown only when opening failed and the message is non-empty; the result is
  // returned either way.
  if (!ok && errMsgOnFailure && *errMsgOnFailure) ShowMessageBox(errMsgOnFailure, msgWindowTitle, kMB_OK);
  return ok;
}

}  // namespace iplug::igraphics
