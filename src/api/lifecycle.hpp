// Building the tree and taking it down.
#pragma once

namespace voka {

/// Takes the tree down and builds it from a new discovery: every tag is void. An exception leaves no tree.
void rebuild_tree();

}  // namespace voka
