#pragma once
// The window of a selector service: one page per type, one shown at a
// time. The window layer makes it (setServicePagesMaker); without a maker a
// selector service opens no window.
#include "foundation/base.h"
#include "foundation/string.h"

class IObject;
class IWindow;

class IServicePages : public virtual IBase {
public:
    // Appends a page (the window a type opened embedded) named name that
    // follows object (may be null).
    virtual void addTypePage(const string& name, IWindow* page, IObject* object) = 0;
    // Once the pages are in: chooses the page to show.
    virtual void finish() = 0;
    // The window the window manager takes.
    virtual IWindow* pagesWindow() = 0;
};

typedef IServicePages* (*ServicePagesMaker)(const string& title);
// Answers the maker it replaced.
ServicePagesMaker setServicePagesMaker(ServicePagesMaker maker);
// A new window of pages titled title, or null without a maker.
IServicePages* makeServicePages(const string& title);
