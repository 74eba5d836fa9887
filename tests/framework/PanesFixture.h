// The pane template of the panes' tests (PanesFixture.rc).
#pragma once

#define IDD_TEST_PANE 4801
