// Ids of the dialog template in DialogFixture.rc.
#pragma once

#define IDD_FIXTURE 200
#define IDC_FIXTURE_LABEL 100
#define IDC_FIXTURE_FIRST 101
#define IDC_FIXTURE_SECOND 102

#define IDD_MODAL_FIXTURE 201
#define IDC_MODAL_EDIT 110
