#pragma once
// The thread tags of the framework and of the plug-ins built on it, in comments only: every hook
// and member that two threads may touch carries one, saying who calls it and beside what.
//
// There is no main thread: a Linux host calls from whatever thread it uses (a scanner from its
// own), so a lock keeps the calls apart, not a thread. The binding holds that lock, the host-call
// lock (IPlugVST3::HostCallLock, framework/vst3/plug_vst3.h); without a binding (tests, tools that
// host a plug-in themselves) one thread makes every [host-call lock] call.
//
//   [audio]           the host's audio thread, inside process: no lock, no allocation, no
//                     system call;
//   [reset]           under the processing lock only (OnReset and what prepares it), on the
//                     thread where the host sets up processing or stops it, its audio thread
//                     included: never beside [audio] or another [reset], maybe beside a
//                     [host-call lock] step;
//   [host-call lock]  with the host-call lock held: the host's controller, state, view and
//                     initialise calls, every [idle tick] and every [editor] step, on whatever
//                     thread each comes; they never overlap one another;
//   [idle tick]       the idle timer's tick (OnTimerTick, OnIdle), a [host-call lock] step every
//                     20 ms: on the host's run loop when it offers one (carried by the editor's
//                     frames while they run there), else on a thread of ours; never on the audio
//                     thread;
//   [editor]          the open editor: its frames, events and controls, [host-call lock] steps
//                     too, on the host's run loop or on a frame thread of ours when it has none;
//                     the view's host calls and the idle tick reach the editor under the same lock;
//   [any]             any thread at any time: fixed data, atomics, or a lock of the member's own.
//
// A hand-off names both ends ("[audio] -> [idle tick]"). The VST 3 declarations (framework/vst3)
// tag each plug-in-side method as the framework serves it and each host-side one as the framework
// calls it. The component's bus, activation and connection calls take no lock of ours: they touch
// only SingleComponentEffect's own bookkeeping, and hosts make them one at a time, outside
// processing (the bus calls while the component is inactive).
