// Ids of the dialog template in DialogFixture.rc.
#pragma once

#define IDD_FIXTURE 200
#define IDC_FIXTURE_LABEL 100
#define IDC_FIXTURE_FIRST 101
#define IDC_FIXTURE_SECOND 102
