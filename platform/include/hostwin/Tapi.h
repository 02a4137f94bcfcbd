// The telephony programming interface (TAPI 2.0, line devices) as the host
// build sees it. Plain C++03: product code includes this through
// MorvikPlatform.h.
//
// The records keep the device's layout: every field is 32 bits wide and
// aligned to 4 bytes, as on the 32-bit device. Only the line handle inside
// LINECALLINFO is wider on the host (handles are pointer-sized here), so the
// records are packed to 4 bytes to keep that handle from adding padding: a
// program passing a block of the size the device needs still fits the record.
// That handle is then only 4-aligned: read it by value, never by reference.
#ifndef HOSTWIN_TAPI_H
#define HOSTWIN_TAPI_H

#include "WinTypes.h"

// Declares the line-device calls with their result codes, records and callback messages. A session
// runs through three handles: lineInitialize yields an HLINEAPP, lineOpen takes it with a
// negotiated version and yields an HLINE, and the calls on that line are named by HCALLs that
// arrive in a LINECALLLIST or in messages to the LINECALLBACK. A result comes back at once as 0 or
// a negative code, or later in a LINE_REPLY that carries the request id the call returned.
// Teardown runs the other way: calls, then the line, then the application.
DECLARE_HANDLE(HLINEAPP);
DECLARE_HANDLE(HLINE);
DECLARE_HANDLE(HCALL);
typedef HLINEAPP* LPHLINEAPP;
typedef HLINE* LPHLINE;
typedef HCALL* LPHCALL;

// The instance argument is the callbackInstance value given to lineOpen, which lets this plain
// function find the program's own object. The device argument is a DWORD while the last four are
// pointer-sized, so a handle passed in it has 32 bits at most. For LINE_REPLY, param1 is the
// request id and param2 the result.
typedef void (CALLBACK* LINECALLBACK)(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                                      DWORD_PTR param2, DWORD_PTR param3);

#define TAPI_CURRENT_VERSION 0x00020000

// ---- errors (negative results; a positive result of an asynchronous call is its request id) ----
#define LINEERR_ALLOCATED ((LONG)0x80000001)
// The cast matters: the bare hex literal is unsigned and would never test below zero, while as a
// LONG it separates errors from request ids. The codes have gaps (there is no 0x80000004 here), so
// a switch over them needs a default.
#define LINEERR_BADDEVICEID ((LONG)0x80000002)
#define LINEERR_BEARERMODEUNAVAIL ((LONG)0x80000003)
#define LINEERR_CALLUNAVAIL ((LONG)0x80000005)
#define LINEERR_INCOMPATIBLEAPIVERSION ((LONG)0x8000000C)
#define LINEERR_INCOMPATIBLEEXTVERSION ((LONG)0x8000000D)
#define LINEERR_INUSE ((LONG)0x8000000F)
#define LINEERR_INVALADDRESS ((LONG)0x80000010)
#define LINEERR_INVALADDRESSID ((LONG)0x80000011)
#define LINEERR_INVALAPPHANDLE ((LONG)0x80000014)
#define LINEERR_INVALAPPNAME ((LONG)0x80000015)
#define LINEERR_INVALCALLHANDLE ((LONG)0x80000018)
#define LINEERR_INVALCALLPARAMS ((LONG)0x80000019)
#define LINEERR_INVALCALLPRIVILEGE ((LONG)0x8000001A)
#define LINEERR_INVALCALLSELECT ((LONG)0x8000001B)
#define LINEERR_INVALCALLSTATE ((LONG)0x8000001C)
#define LINEERR_INVALEXTVERSION ((LONG)0x80000029)
#define LINEERR_INVALLINEHANDLE ((LONG)0x8000002B)
#define LINEERR_INVALMEDIAMODE ((LONG)0x8000002F)
#define LINEERR_INVALPARAM ((LONG)0x80000032)
#define LINEERR_INVALPOINTER ((LONG)0x80000035)
#define LINEERR_INVALPRIVSELECT ((LONG)0x80000036)
#define LINEERR_NODEVICE ((LONG)0x80000042)
#define LINEERR_NODRIVER ((LONG)0x80000043)
#define LINEERR_NOMEM ((LONG)0x80000044)
#define LINEERR_NOTOWNER ((LONG)0x80000046)
#define LINEERR_OPERATIONFAILED ((LONG)0x80000048)
#define LINEERR_OPERATIONUNAVAIL ((LONG)0x80000049)
#define LINEERR_RESOURCEUNAVAIL ((LONG)0x8000004B)
// Means that dwTotalSize does not cover even the fixed part of a record. A block that lacks room
// only for the variable part is no error: the call succeeds and reports the shortage in
// dwNeededSize.
#define LINEERR_STRUCTURETOOSMALL ((LONG)0x8000004D)
#define LINEERR_UNINITIALIZED ((LONG)0x80000050)
#define LINEERR_USERUSERINFOTOOBIG ((LONG)0x80000051)
#define LINEERR_REINIT ((LONG)0x80000052)

// ---- media modes ----
#define LINEMEDIAMODE_UNKNOWN 0x00000002
// Media modes are single bits, so one DWORD can hold a set: interactive voice with data modem is
// 0x04 | 0x10 = 0x14. Test them with &, not with ==.
#define LINEMEDIAMODE_INTERACTIVEVOICE 0x00000004
#define LINEMEDIAMODE_AUTOMATEDVOICE 0x00000008
#define LINEMEDIAMODE_DATAMODEM 0x00000010
#define LINEMEDIAMODE_G3FAX 0x00000020
#define LINEMEDIAMODE_TDD 0x00000040
#define LINEMEDIAMODE_G4FAX 0x00000080
#define LINEMEDIAMODE_DIGITALDATA 0x00000100

// ---- bearer modes ----
#define LINEBEARERMODE_VOICE 0x00000001
#define LINEBEARERMODE_SPEECH 0x00000002
#define LINEBEARERMODE_MULTIUSE 0x00000004
#define LINEBEARERMODE_DATA 0x00000008

// ---- call privileges ----
#define LINECALLPRIVILEGE_NONE 0x00000001
#define LINECALLPRIVILEGE_MONITOR 0x00000002
// Opening a line with this privilege makes the mediaModes argument of lineOpen count, since it
// selects the calls the program is offered as owner. For monitoring alone that argument is not
// used.
#define LINECALLPRIVILEGE_OWNER 0x00000004

// ---- call selection ----
#define LINECALLSELECT_LINE 0x00000001
// Only this selection makes lineGetNewCalls look at its addressID argument; with
// LINECALLSELECT_LINE the whole line is searched.
#define LINECALLSELECT_ADDRESS 0x00000002
#define LINECALLSELECT_CALL 0x00000004

// ---- call states ----
#define LINECALLSTATE_IDLE 0x00000001
// Each state is one bit, so a state can be checked against a group of them: connected or on hold
// is 0x100 | 0x400 = 0x500.
#define LINECALLSTATE_OFFERING 0x00000002
#define LINECALLSTATE_ACCEPTED 0x00000004
#define LINECALLSTATE_DIALTONE 0x00000008
#define LINECALLSTATE_DIALING 0x00000010
#define LINECALLSTATE_RINGBACK 0x00000020
#define LINECALLSTATE_BUSY 0x00000040
#define LINECALLSTATE_SPECIALINFO 0x00000080
#define LINECALLSTATE_CONNECTED 0x00000100
#define LINECALLSTATE_PROCEEDING 0x00000200
#define LINECALLSTATE_ONHOLD 0x00000400
#define LINECALLSTATE_CONFERENCED 0x00000800
#define LINECALLSTATE_ONHOLDPENDCONF 0x00001000
#define LINECALLSTATE_ONHOLDPENDTRANSFER 0x00002000
#define LINECALLSTATE_DISCONNECTED 0x00004000
#define LINECALLSTATE_UNKNOWN 0x00008000

// ---- call origins ----
#define LINECALLORIGIN_OUTBOUND 0x00000001
#define LINECALLORIGIN_INTERNAL 0x00000002
#define LINECALLORIGIN_EXTERNAL 0x00000004
#define LINECALLORIGIN_UNKNOWN 0x00000010
#define LINECALLORIGIN_UNAVAIL 0x00000020
#define LINECALLORIGIN_INBOUND 0x00000080

// ---- call reasons, party identification ----
#define LINECALLREASON_DIRECT 0x00000001
#define LINECALLREASON_FWDBUSY 0x00000002
#define LINECALLREASON_FWDNOANSWER 0x00000004
#define LINECALLREASON_FWDUNCOND 0x00000008
#define LINECALLREASON_PICKUP 0x00000010
#define LINECALLREASON_UNPARK 0x00000020
#define LINECALLREASON_REDIRECT 0x00000040
#define LINECALLREASON_CALLCOMPLETION 0x00000080
#define LINECALLREASON_TRANSFER 0x00000100
#define LINECALLREASON_REMINDER 0x00000200
#define LINECALLREASON_UNKNOWN 0x00000400
#define LINECALLREASON_UNAVAIL 0x00000800
#define LINECALLPARTYID_BLOCKED 0x00000001
#define LINECALLPARTYID_OUTOFAREA 0x00000002
// These flags say which parts of a party's identification are present and can be combined: name
// and address together give 0x04 | 0x08 = 0x0C. Look at them before using the matching size and
// offset fields.
#define LINECALLPARTYID_NAME 0x00000004
#define LINECALLPARTYID_ADDRESS 0x00000008
#define LINECALLPARTYID_PARTIAL 0x00000010
#define LINECALLPARTYID_UNKNOWN 0x00000020
#define LINECALLPARTYID_UNAVAIL 0x00000040

// ---- text formats, address modes ----
#define LINESTRINGFORMAT_ASCII 0x00000001
#define LINESTRINGFORMAT_DBCS 0x00000002
// The string formats are plain numbers, unlike the bit sets around them: 3 is also 1 | 2, so a
// test with & would take Unicode for ASCII or DBCS. Compare with ==.
#define LINESTRINGFORMAT_UNICODE 0x00000003
#define LINESTRINGFORMAT_BINARY 0x00000004
#define LINEADDRESSMODE_ADDRESSID 0x00000001
#define LINEADDRESSMODE_DIALABLEADDR 0x00000002

// ---- messages to a LINECALLBACK ----
#define LINE_ADDRESSSTATE 0
#define LINE_CALLINFO 1
#define LINE_CALLSTATE 2
// After this message the line handle and the handles of calls on that line are no longer valid, so
// a program must forget them instead of closing them again.
#define LINE_CLOSE 3
#define LINE_DEVSPECIFIC 4
#define LINE_LINEDEVSTATE 8
#define LINE_REPLY 12
#define LINE_REQUEST 13
#define LINE_CREATE 19

#pragma pack(push, 4)

// Embedded by value in the larger records, so a new field here moves everything behind it.
// LINEDEVCAPS holds three of these, and one more DWORD would make it 12 bytes longer.
typedef struct linedialparams_tag {
    DWORD dwDialPause;
    DWORD dwDialSpeed;
    DWORD dwDigitDuration;
    DWORD dwWaitForDialtone;
} LINEDIALPARAMS, *LPLINEDIALPARAMS;

typedef struct lineextensionid_tag {
    DWORD dwExtensionID0;
    DWORD dwExtensionID1;
    DWORD dwExtensionID2;
    DWORD dwExtensionID3;
} LINEEXTENSIONID, *LPLINEEXTENSIONID;

// The caller sets dwTotalSize to the size of its whole block before lineGetDevCaps. The fixed part
// is 63 DWORDs, 252 bytes, so a 1024-byte block leaves 772 bytes for the names and other data that
// follow. If dwNeededSize comes back larger than dwTotalSize, some of that data did not fit, and
// the call has to be repeated with a bigger block.
typedef struct linedevcaps_tag {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwProviderInfoSize;
    DWORD dwProviderInfoOffset;
    DWORD dwSwitchInfoSize;
    DWORD dwSwitchInfoOffset;
    DWORD dwPermanentLineID;
    // The size counts bytes and the offset counts from the start of the record, not from this
    // field. A size of 0 means that there is no name. The other size and offset pairs work alike.
    DWORD dwLineNameSize;
    DWORD dwLineNameOffset;
    DWORD dwStringFormat;
    DWORD dwAddressModes;
    DWORD dwNumAddresses;
    DWORD dwBearerModes;
    DWORD dwMaxRate;
    DWORD dwMediaModes;
    DWORD dwGenerateToneModes;
    DWORD dwGenerateToneMaxNumFreq;
    DWORD dwGenerateDigitModes;
    DWORD dwMonitorToneMaxNumFreq;
    DWORD dwMonitorToneMaxNumEntries;
    DWORD dwMonitorDigitModes;
    DWORD dwGatherDigitsMinTimeout;
    DWORD dwGatherDigitsMaxTimeout;
    DWORD dwMedCtlDigitMaxListSize;
    DWORD dwMedCtlMediaMaxListSize;
    DWORD dwMedCtlToneMaxListSize;
    DWORD dwMedCtlCallStateMaxListSize;
    DWORD dwDevCapFlags;
    DWORD dwMaxNumActiveCalls;
    DWORD dwAnswerMode;
    DWORD dwRingModes;
    DWORD dwLineStates;
    DWORD dwUUIAcceptSize;
    DWORD dwUUIAnswerSize;
    DWORD dwUUIMakeCallSize;
    DWORD dwUUIDropSize;
    DWORD dwUUISendUserUserInfoSize;
    DWORD dwUUICallInfoSize;
    LINEDIALPARAMS MinDialParams;
    LINEDIALPARAMS MaxDialParams;
    LINEDIALPARAMS DefaultDialParams;
    DWORD dwNumTerminals;
    DWORD dwTerminalCapsSize;
    DWORD dwTerminalCapsOffset;
    DWORD dwTerminalTextEntrySize;
    DWORD dwTerminalTextSize;
    DWORD dwTerminalTextOffset;
    DWORD dwDevSpecificSize;
    DWORD dwDevSpecificOffset;
    DWORD dwLineFeatures;
    DWORD dwSettableDevStatus;
    DWORD dwDeviceClassesSize;
    DWORD dwDeviceClassesOffset;
} LINEDEVCAPS, *LPLINEDEVCAPS;

// The call handles lie dwCallsOffset bytes from the start of this record, as an array of
// dwCallsNumEntries HCALLs. Step through it by sizeof(HCALL), not by 4, because handles are wider
// on the host.
typedef struct linecalllist_tag {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwCallsNumEntries;
    DWORD dwCallsSize;
    DWORD dwCallsOffset;
} LINECALLLIST, *LPLINECALLLIST;

// Besides the handle there are 80 DWORDs, 320 bytes, which makes 324 bytes with a 4-byte handle
// and 328 with an 8-byte one. As in LINEDEVCAPS, the caller fills in dwTotalSize first and
// compares it with dwNeededSize afterwards.
typedef struct linecallinfo_tag {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    // Starts at offset 12, which is no multiple of 8. Without the 4-byte packing an 8-byte handle
    // would move to offset 16 and shift every field after it.
    HLINE hLine;
    DWORD dwLineDeviceID;
    DWORD dwAddressID;
    DWORD dwBearerMode;
    DWORD dwRate;
    DWORD dwMediaMode;
    DWORD dwAppSpecific;
    DWORD dwCallID;
    DWORD dwRelatedCallID;
    DWORD dwCallParamFlags;
    // A mask of the states the program can be notified of for this call, not the state the call is
    // in. The current state arrives with LINE_CALLSTATE.
    DWORD dwCallStates;
    DWORD dwMonitorDigitModes;
    DWORD dwMonitorMediaModes;
    LINEDIALPARAMS DialParams;
    DWORD dwOrigin;
    DWORD dwReason;
    DWORD dwCompletionID;
    DWORD dwNumOwners;
    DWORD dwNumMonitors;
    DWORD dwCountryCode;
    DWORD dwTrunk;
    DWORD dwCallerIDFlags;
    DWORD dwCallerIDSize;
    DWORD dwCallerIDOffset;
    DWORD dwCallerIDNameSize;
    DWORD dwCallerIDNameOffset;
    DWORD dwCalledIDFlags;
    DWORD dwCalledIDSize;
    DWORD dwCalledIDOffset;
    DWORD dwCalledIDNameSize;
    DWORD dwCalledIDNameOffset;
    DWORD dwConnectedIDFlags;
    DWORD dwConnectedIDSize;
    DWORD dwConnectedIDOffset;
    DWORD dwConnectedIDNameSize;
    DWORD dwConnectedIDNameOffset;
    DWORD dwRedirectionIDFlags;
    DWORD dwRedirectionIDSize;
    DWORD dwRedirectionIDOffset;
    DWORD dwRedirectionIDNameSize;
    DWORD dwRedirectionIDNameOffset;
    DWORD dwRedirectingIDFlags;
    DWORD dwRedirectingIDSize;
    DWORD dwRedirectingIDOffset;
    DWORD dwRedirectingIDNameSize;
    DWORD dwRedirectingIDNameOffset;
    DWORD dwAppNameSize;
    DWORD dwAppNameOffset;
    DWORD dwDisplayableAddressSize;
    DWORD dwDisplayableAddressOffset;
    DWORD dwCalledPartySize;
    DWORD dwCalledPartyOffset;
    DWORD dwCommentSize;
    DWORD dwCommentOffset;
    DWORD dwDisplaySize;
    DWORD dwDisplayOffset;
    DWORD dwUserUserInfoSize;
    DWORD dwUserUserInfoOffset;
    DWORD dwHighLevelCompSize;
    DWORD dwHighLevelCompOffset;
    DWORD dwLowLevelCompSize;
    DWORD dwLowLevelCompOffset;
    DWORD dwChargingInfoSize;
    DWORD dwChargingInfoOffset;
    DWORD dwTerminalModesSize;
    DWORD dwTerminalModesOffset;
    DWORD dwDevSpecificSize;
    DWORD dwDevSpecificOffset;
    DWORD dwCallTreatment;
    DWORD dwCallDataSize;
    DWORD dwCallDataOffset;
    DWORD dwSendingFlowspecSize;
    DWORD dwSendingFlowspecOffset;
    DWORD dwReceivingFlowspecSize;
    DWORD dwReceivingFlowspecOffset;
} LINECALLINFO, *LPLINECALLINFO;

// Input only, so it has a dwTotalSize but no needed or used size. Variable data such as addresses
// goes behind the 176 fixed bytes, is found through the offsets, and must be counted in
// dwTotalSize.
typedef struct linecallparams_tag {
    DWORD dwTotalSize;
    DWORD dwBearerMode;
    DWORD dwMinRate;
    DWORD dwMaxRate;
    DWORD dwMediaMode;
    DWORD dwCallParamFlags;
    DWORD dwAddressMode;
    DWORD dwAddressID;
    LINEDIALPARAMS DialParams;
    DWORD dwOrigAddressSize;
    DWORD dwOrigAddressOffset;
    DWORD dwDisplayableAddressSize;
    DWORD dwDisplayableAddressOffset;
    DWORD dwCalledPartySize;
    DWORD dwCalledPartyOffset;
    DWORD dwCommentSize;
    DWORD dwCommentOffset;
    DWORD dwUserUserInfoSize;
    DWORD dwUserUserInfoOffset;
    DWORD dwHighLevelCompSize;
    DWORD dwHighLevelCompOffset;
    DWORD dwLowLevelCompSize;
    DWORD dwLowLevelCompOffset;
    DWORD dwDevSpecificSize;
    DWORD dwDevSpecificOffset;
    DWORD dwPredictiveAutoTransferStates;
    DWORD dwTargetAddressSize;
    DWORD dwTargetAddressOffset;
    DWORD dwSendingFlowspecSize;
    DWORD dwSendingFlowspecOffset;
    DWORD dwReceivingFlowspecSize;
    DWORD dwReceivingFlowspecOffset;
    DWORD dwDeviceClassSize;
    DWORD dwDeviceClassOffset;
    DWORD dwDeviceConfigSize;
    DWORD dwDeviceConfigOffset;
    DWORD dwCallDataSize;
    DWORD dwCallDataOffset;
    DWORD dwNoAnswerTimeout;
    DWORD dwCallingPartyIDSize;
    DWORD dwCallingPartyIDOffset;
} LINECALLPARAMS, *LPLINECALLPARAMS;

#pragma pack(pop)

// Programs pass blocks of the device's sizes; the records must fit them.
typedef char TapiCallParamsFitsDeviceBlock[sizeof(LINECALLPARAMS) <= 180 ? 1 : -1];
// A false condition gives an array size of -1, which stops the build; C++03 has no static_assert.
// With an 8-byte handle the record takes exactly 328 bytes, so a single added field breaks this
// line.
typedef char TapiCallInfoFitsDeviceBlock[sizeof(LINECALLINFO) <= 328 ? 1 : -1];
typedef char TapiDevCapsFitsDeviceBlock[sizeof(LINEDEVCAPS) <= 1024 ? 1 : -1];

// ---- functions (results: 0 on success, a LINEERR_ code, or a request id) ----
LONG WINAPI lineInitialize(LPHLINEAPP lineApp, HINSTANCE instance, LINECALLBACK callback, LPCWSTR appName,
                           LPDWORD numDevs);
// Comes last: it ends the use of the HLINEAPP, and lines still open under it are closed with it.
LONG WINAPI lineShutdown(HLINEAPP lineApp);
// Run this for each device before lineGetDevCaps or lineOpen, which take the version it stores in
// apiVersion. That version lies between the low and high bounds; if the two sides share none, the
// result is LINEERR_INCOMPATIBLEAPIVERSION.
LONG WINAPI lineNegotiateAPIVersion(HLINEAPP lineApp, DWORD deviceID, DWORD apiLowVersion, DWORD apiHighVersion,
                                    LPDWORD apiVersion, LINEEXTENSIONID* extensionID);
LONG WINAPI lineGetDevCaps(HLINEAPP lineApp, DWORD deviceID, DWORD apiVersion, DWORD extVersion,
                           LINEDEVCAPS* lineDevCaps);
LONG WINAPI lineOpen(HLINEAPP lineApp, DWORD deviceID, LPHLINE line, DWORD apiVersion, DWORD extVersion,
                     DWORD_PTR callbackInstance, DWORD privileges, DWORD mediaModes,
                     const LINECALLPARAMS* callParams);
LONG WINAPI lineClose(HLINE line);
LONG WINAPI lineGetNewCalls(HLINE line, DWORD addressID, DWORD select, LINECALLLIST* callList);
LONG WINAPI lineGetCallInfo(HCALL call, LINECALLINFO* callInfo);
LONG WINAPI lineSetCallPrivilege(HCALL call, DWORD callPrivilege);
// Asynchronous: a positive result only means that the request was accepted, and the outcome
// follows in a LINE_REPLY with that id. userUserInfo is a block of size bytes, not wide text like
// the other strings here.
LONG WINAPI lineDrop(HCALL call, LPCSTR userUserInfo, DWORD size);
// Releases the program's handle and does not hang up. An owner drops the call first and waits for
// LINECALLSTATE_IDLE, otherwise the result is LINEERR_INVALCALLSTATE.
LONG WINAPI lineDeallocateCall(HCALL call);

#endif
