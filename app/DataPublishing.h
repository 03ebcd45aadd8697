// The Run item's recording, published when the configuration names a broker: the publisher
// lives as long as the run, and the main window shows what it sent.
#pragma once

namespace orvix {

// Records as the Start item does. Publishing settings that cannot work are told in
// "ATTENTION!" and the run does not start, as with any other setting it cannot use.
void RunDataRecPublished();

} // namespace orvix
