// What the tests of screens run on: the interaction rig of tui_rig.h plus
// everything a Context reaches (context_wiring.h) over its in-memory files.
// The store's file calls pass through fault injection, which does nothing
// until a test arms it.
#ifndef VARNELLE_TESTS_SUPPORT_CONTEXT_RIG_H_
#define VARNELLE_TESTS_SUPPORT_CONTEXT_RIG_H_

#include "platform/fault_injecting_dos_files.h"
#include "support/context_wiring.h"
#include "support/tui_rig.h"

namespace varnelle {

// The fault injector over the rig's in-memory files, made before the
// wiring that calls through it.
struct InjectedFaults {
  explicit InjectedFaults(DosFiles& files) : faults{files} {}
  FaultInjectingDosFiles faults;
};

struct ContextRig : TuiRig, InjectedFaults, ContextWiring {
  explicit ContextRig(bool colours = true)
      : TuiRig(colours), InjectedFaults(dos), ContextWiring(tui, faults) {}
};

}  // namespace varnelle

#endif  // VARNELLE_TESTS_SUPPORT_CONTEXT_RIG_H_
