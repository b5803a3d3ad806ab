// Message ids of Compare Documents' fixed texts: the words its property rows are named with
// (captions of sets, groups and items are given where they are created).
#pragma once

inline constexpr int kMsgCount = 152;             ///< appended to a list's caption for its count row
inline constexpr int kMsgTextFormatGroup = 1548;  ///< group text of text-format rows
inline constexpr int kMsgCustomTypeGroup = 1636;  ///< group text of a custom property's type row
inline constexpr int kMsgSheetFirstAngle = 1652;  ///< a sheet in first-angle projection
inline constexpr int kMsgSheetThirdAngle = 1653;  ///< a sheet in third-angle projection
inline constexpr int kMsgCustomUnmatched = 1654;  ///< custom properties present on one side only
inline constexpr int kMsgDetailingDefault = 1661; ///< the starting text of item 2199
inline constexpr int kMsgUnmatchedNames = 1662;   ///< names present on one side only
inline constexpr int kMsgReferenceTotal = 1663;   ///< references in any of the five states
inline constexpr int kMsgReferenceNames = 1665;   ///< the external-reference name list
inline constexpr int kMsgReferenceCount = 1672;   ///< the number of external references
inline constexpr int kMsgReferenceState0 = 1675;  ///< references per state: 0, 1, 3, 4, 5
inline constexpr int kMsgReferenceState1 = 1676;
inline constexpr int kMsgReferenceState3 = 1677;
inline constexpr int kMsgReferenceState4 = 1678;
inline constexpr int kMsgReferenceState5 = 1679;
inline constexpr int kMsgColourComponents = 2318; ///< appended to a colour's caption for its component row

/// Captions of the three property sets.
inline constexpr int kCaptionGeneralSet = 2001;
inline constexpr int kCaptionDocumentSet = 2002;
inline constexpr int kCaptionFileSet = 2003;
