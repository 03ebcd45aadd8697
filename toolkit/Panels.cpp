/*
 * Gives the one process-wide panel registry, built on first use.
 */
#include "toolkit/Panels.h"

namespace orvix {

PanelRegistry& panels() {
    static PanelRegistry registry;
    return registry;
}

} // namespace orvix
