// The pictures of the game-tree items (23 images, 16 x 15) and of the node marks (9 state
// images, 0 meaning none), drawn in code; the games list shows the node marks of its games.
#pragma once

class wxImageList;

// The item images of the game tree, indexes 0 to 22.
wxImageList* MakeTreeImages();
// The node-mark images, indexes 0 to 8: a mark code's picture (CH value + 3 x HO value).
wxImageList* MakeMarkImages();
