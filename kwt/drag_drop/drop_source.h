/*
 * Tells OLE whether a drag goes on, drops or is cancelled, using the effect last reported to it to
 * decide whether a release needs a commit.
 */
#pragma once
// The source side of a drag inside DoDragDrop's loop.
#include <windows.h>
#include <oleidl.h>

#include "foundation/base.h"
#include "kwt/com/com_object.h"

class ICopyHooks;

class DropSource : public ComObject<IDropSource> {
public:
    DropSource(ICopyHooks* hooks, IDataObject* data);

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    Reference<ICopyHooks> hooks;
    // Held without a reference: the creator must keep it alive.
    IDataObject* data;
    bool showedEffect;
};
