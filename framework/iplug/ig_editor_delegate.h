#pragma once
// The editor delegate of a plug-in whose editor is drawn by the graphics layer: it keeps the two
// functions the plug-in installs (make the graphics context, lay it out) and the context while
// the editor is open. [host-call lock], as the whole delegate (editor_delegate.h).

#include <functional>
#include <memory>

#include "framework/iplug/editor_delegate.h"
#include "framework/iplug/editor_view.h"

namespace iplug::igraphics {

class IGraphics;

class IGEditorDelegate : public IEditorDelegate {
 public:
  // Returns the new graphics context (which implements IEditorView), or null.
  using MakeGraphicsFunc = std::function<IEditorView*()>;
  using LayoutFunc = std::function<void(IGraphics* graphics)>;

  explicit IGEditorDelegate(int nParams);
  ~IGEditorDelegate() override;

  // Installed by the plug-in's constructor, before any other thread sees the instance.
  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

  // Makes the context (GetUI answers from here on), runs the layout function on it, opens its
  // window, then OnUIOpen. Returns the window, or null (and nothing stays open) when no context
  // or window could be made. An editor that is already open is closed first.
  void* OpenWindow(void* parent) override;
  // OnUIClose, then the window is closed and the context destroyed; the message-box responder
  // the editor installed is removed with it. Nothing when no editor is open.
  void CloseWindow() override;

  IGraphics* GetUI() override { return mView ? mView->AsGraphics() : nullptr; }
  IEditorView* GetEditorView() { return mView.get(); }
  bool IsEditorOpen() const { return static_cast<bool>(mView); }

 protected:
  void SetControlsFromDelegate(int paramIdx, double normalizedValue) override;

 private:
  std::unique_ptr<IEditorView> mView;
};

}  // namespace iplug::igraphics
