// Hand-written members of kavro.api.Api.ApiClient (included inside the class body): the batch
// call. Defined in api/.

    // The pending calls of one player action, made on the recording client.
    using BatchCalls = std::vector<::engine::Task<std::shared_ptr<::kavro::api::types::RpcResult>>>;
    // Makes every call while it runs and returns them as a finished list; run once per attempt.
    using BatchFunction = std::function<BatchCalls(ApiClient& client)>;

    // The session client: its invoker and the headers of every batch it sends.
    ApiClient(std::shared_ptr<::kavro::messages::ICallInvoker> invoker, ::kavro::messages::Metadata metadata);

    // Records the calls of `f`, sends them as one Batch (with `headers`, else this client's own)
    // and answers each call from its item of the reply. The answers in call order; the first
    // failed call's failure otherwise.
    ::engine::Task<std::vector<std::shared_ptr<::kavro::api::types::RpcResult>>> OnBatchAsyncBase(
        const BatchFunction& f, std::optional<::kavro::messages::Metadata> headers);
    // The batch with the busy overlay, the action lock, the struct-version gate, the merge into
    // the store and the clock base. The store itself, or null after a gate stop.
    ::engine::Task<std::shared_ptr<::kavro::api::types::RpcResult>> OnBatchAsync(
        BatchFunction f, std::optional<::kavro::messages::Metadata> headers = std::nullopt);

    const ::kavro::messages::Metadata& SessionMetadata() const { return _metadata; }
    // Request names of the last batch this client sent, in order.
    const std::vector<std::string>& LastRequestNames() const { return _lastRequestNames; }

    // The wire-structure version of this client.
    static constexpr int32_t kStructVersion = 3072;
    // Set once the app-update dialog was shown; from then on the gate lets every answer pass.
    static bool GoStore();
    static void SetGoStore(bool value);
    // True when an answer of this struct version stops a batch (while GoStore is false).
    static bool FailsStructVersionGate(int32_t structVersion);

   private:
    ::kavro::messages::Metadata _metadata;
    std::vector<std::string> _lastRequestNames;

   public:
