#pragma once
// A service with hidden objects (bool field 9) that counts its first and last
// subscribers. Its virtual functions live in test_service.cpp, built without
// type information like the base class.
#include "net/service/message_handler_base.h"

class TestService : public MessageHandlerBase {
public:
    explicit TestService(uint32_t id);
    ~TestService() override;
    bool isHidden(const nv::message& o) override;
    void onFirstSubscriber() override;
    void onLastSubscriber() override;
    int first = 0;
    int last = 0;
};
